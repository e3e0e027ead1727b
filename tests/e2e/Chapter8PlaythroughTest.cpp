// Plays chapter 8 for a returning player: from the main menu's Continue through the story into
// the flappy flight (flaps, points, a crash, a restart, a second crash), then "Land" back to
// the story, which ends the chapter and moves on to the next one.
#include "e2e/ChapterTraces.h"
#include "e2e/PlayRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pw::e2e;

// Chapter 8's entry in assets/ChapterMenu.json and assets/SceneData.json.
constexpr int Chapter8Index = 9;

TEST(Chapter8Playthrough, FliesCrashesRestartsAndLandsBackInTheStory) {
    PlayRun run = Play("chapter8", {.Script = "content/scripts/chapter8.txt",
                                    .Stored = {{"Language", std::string("English")},
                                               {"chapterProgress", Chapter8Index},
                                               {"currentChapterProgress", Chapter8Index}}});
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    ASSERT_FALSE(run.Lines.empty()) << "no log written to " << run.Dir / "log.txt";
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});

    std::vector<std::string> trace = TraceOf(run);
    const std::vector<std::string> expected = Then(Chapter8Trace(), {"game-event: DoneLoading"});
    EXPECT_EQ(MissingInOrder(run, expected), "");

    // Many flaps in the first flight, a few in the second.
    auto jumps = std::count(trace.begin(), trace.end(), std::string("toolkit-event: Jump"));
    EXPECT_GT(jumps, 20);

    // The points scored show on the game-over screen of the first flight.
    EXPECT_TRUE(std::filesystem::exists(run.Dir / "shots" / "chapter8_gameover.png"));

    // Reaching chapter 9 is stored as progress.
    pw::Value store = StoreOf(run);
    EXPECT_EQ(StoredInt(store, "chapterProgress"), Chapter8Index + 1);
    EXPECT_EQ(StoredInt(store, "currentChapterProgress"), Chapter8Index + 1);
    std::filesystem::remove_all(run.Dir);
}

} // namespace
