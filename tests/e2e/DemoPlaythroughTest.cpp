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

    const std::vector<std::string> expected = {
        // Boot screen, then the first-run language choice.
        "scene-loaded: StartScreen",
        "scene-loaded: LanguageSelection",
        "machine-event: LanguageChoice: StartExternal",
        "scene-loaded: MainMenu",
        "game-event: LoadUI",
        "scene-loaded: Menu",
        // Chapter 1 from the chapter menu, through the menu graph.
        "game-event: ChapterClicked",
        "game-event: LoadChapter",
        "scene-loaded: Chapter1",
        "game-event: ChapterLoaded",
        "machine-event: Chapter1: At1",
        "machine-event: Chapter1: At2",
        "machine-event: Chapter1: CupClicked",
        "machine-event: Chapter1: At3",
        "machine-event: Chapter1: At4",
        "machine-event: Chapter1: At5",
        "machine-event: Chapter1: PathA",
        "machine-event: Chapter1: At7",
        "machine-event: Chapter1: EndGameExternal",
        "machine-event: Chapter1: At12",
        // The game manager switches to the preloaded chapter 2.
        "game-event: IsLoading",
        "scene-loaded: Chapter2",
        "game-event: DoneLoading",
        "machine-event: Chapter2: At1",
        "machine-event: Chapter2: At2",
        "machine-event: Chapter2: Dropped",
        "machine-event: Chapter2: At4",
        "game-event: IsLoading",
        "scene-loaded: Chapter2b",
        "game-event: DoneLoading",
        "machine-event: Chapter2b: VaseClicked",
        "machine-event: Chapter2b: At1",
        "machine-event: Chapter2b: OptionSelect1",
        // The sub-chapter leads on into chapter 3; the in-game menu button goes back to the menu.
        "game-event: IsLoading",
        "scene-loaded: Chapter3",
        "game-event: DoneLoading",
        "game-event: BackToMenu",
        "scene-loaded: MainMenu",
        // A setting changed and cancelled, then continue, then the in-game menu's way back.
        "game-event: CancelSettings",
        "game-event: ChapterClicked",
        "game-event: LoadChapter",
        "scene-loaded: Chapter3",
        "game-event: BackToMenu",
        "scene-loaded: MainMenu",
    };
    EXPECT_EQ(MissingInOrder(run, expected), "");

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
