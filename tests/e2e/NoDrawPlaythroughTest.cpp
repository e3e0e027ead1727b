/*
 * Plays the same 30 seconds twice, with and without drawing, and compares the two traces before
 * looking at the undrawn run's screenshots.
 */
#include "e2e/PlayRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pw::e2e {
namespace {

// Drawing only the frames that screenshots need must not change what the game does.
TEST(NoDrawPlaythrough, GivesTheSameTraceAsDrawingEveryFrameAndStillWritesScreenshots) {
    PlayRun drawn = Play("drawn", {.Seconds = 30.0, .Draw = true});
    PlayRun undrawn = Play("undrawn", {.Seconds = 30.0, .Draw = false});
    ASSERT_EQ(0, drawn.ExitCode);
    ASSERT_EQ(0, undrawn.ExitCode);
    std::vector<std::string> a = TraceOf(drawn);
    std::vector<std::string> b = TraceOf(undrawn);
    // Two empty traces would compare equal, so a minimum length comes first.
    ASSERT_GT(a.size(), 10u);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(ErrorLines(undrawn).empty());
    for (const char* shot : {"boot.png", "menu.png", "chapter1_monster.png"}) {
        EXPECT_TRUE(std::filesystem::exists(undrawn.Dir / "shots" / shot)) << shot;
        // Existence alone would accept an empty file.
        EXPECT_GT(std::filesystem::file_size(undrawn.Dir / "shots" / shot), 10000u)
            << shot << " holds a picture";
    }
    // A failed ASSERT returns before this and leaves both folders; a failed EXPECT does not.
    std::filesystem::remove_all(drawn.Dir);
    std::filesystem::remove_all(undrawn.Dir);
}

} // namespace
} // namespace pw::e2e
