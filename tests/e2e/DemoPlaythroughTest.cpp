// Plays the demo game from the boot screen to the end of chapter 2b, into chapter 3 and back to the menu,
// with the input script in content/scripts/demo.txt, by running the panelworks executable headless.
#include "e2e/PlayRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pw::e2e;
namespace fs = std::filesystem;

TEST(DemoPlaythrough, PlaysFromBootThroughTheFirstChaptersBackToTheMenu) {
    PlayRun run = Play("full");
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    ASSERT_FALSE(run.Lines.empty()) << "no log written to " << run.Dir / "log.txt";

    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});

    EXPECT_EQ(MissingInOrder(run, DemoTrace()), "");

    pw::Value store = StoreOf(run);
    ASSERT_TRUE(store.is_object()) << "settings store missing or not JSON in " << run.Dir;
    // Chapter 3 is entry 3 of the chapter list (chapter 1, chapter 2, its sub-chapter, chapter 3).
    EXPECT_EQ(StoredInt(store, "chapterProgress"), 3);
    EXPECT_EQ(StoredInt(store, "currentChapterProgress"), 3);
    // French was chosen at the start; switching to English in the settings was cancelled.
    ASSERT_TRUE(store.contains("Language"));
    EXPECT_EQ(store["Language"].value("value", ""), "French");

    for (const char* shot : {"boot", "language", "menu", "chapter1_choice", "chapter2_throw",
                             "chapter2b_hand", "chapter3_start", "menu_end"}) {
        EXPECT_TRUE(fs::exists(run.Dir / "shots" / (std::string(shot) + ".png"))) << shot;
    }
    fs::remove_all(run.Dir);
}

// The same script, frame time and seed give the same story: two runs into chapter 2 agree line for line.
TEST(DemoPlaythrough, SameSeedAndScriptGiveTheSameTrace) {
    PlayRun first = Play("first", {.Seconds = 36.0});
    PlayRun second = Play("second", {.Seconds = 36.0});
    ASSERT_EQ(first.ExitCode, 0);
    ASSERT_EQ(second.ExitCode, 0);
    std::vector<std::string> a = TraceOf(first);
    std::vector<std::string> b = TraceOf(second);
    // Far enough to have crossed a scene switch of the game manager.
    ASSERT_EQ(FirstMissing(a, {"scene-loaded: Chapter1", "scene-loaded: Chapter2"}), -1);
    EXPECT_EQ(a, b);
    fs::remove_all(first.Dir);
    fs::remove_all(second.Dir);
}

} // namespace
