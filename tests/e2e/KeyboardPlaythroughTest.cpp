// The demo's start played with keys alone (content/scripts/keyboard.txt): focus and Enter on the
// language, menu and choice buttons, Space through the story, the keyboard cursor for the
// throw and the flower, Escape back to the menu.
#include "e2e/PlayRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pw::e2e;
namespace fs = std::filesystem;

TEST(KeyboardPlaythrough, PlaysFromBootThroughTheChaptersWithKeysAlone) {
    PlayRun run = Play("keyboard", {.Script = "content/scripts/keyboard.txt"});
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    ASSERT_FALSE(run.Lines.empty()) << "no log written to " << run.Dir / "log.txt";
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});

    const std::vector<std::string> expected = {
        "scene-loaded: LanguageSelection",
        "machine-event: LanguageChoice: StartExternal",
        "scene-loaded: MainMenu",
        "game-event: ChapterClicked",
        "scene-loaded: Chapter1",
        "machine-event: Chapter1: At2",
        "machine-event: Chapter1: CupClicked", // the focused cup, pressed with Enter
        "machine-event: Chapter1: At5",
        "machine-event: Chapter1: PathA", // the left choice, reached with Down then Left
        "machine-event: Chapter1: EndGameExternal",
        "scene-loaded: Chapter2",
        "machine-event: Chapter2: At2",
        "machine-event: Chapter2: Dropped", // the puppet dragged by the keyboard cursor
        "machine-event: Chapter2: At4",
        "scene-loaded: Chapter2b",
        "machine-event: Chapter2b: VaseClicked",
        "machine-event: Chapter2b: OptionSelect1", // the flower dragged onto the vase
        "game-event: BackToMenu",
        "scene-loaded: MainMenu",
        "game-event: ChapterClicked", // Continue
        "scene-loaded: Chapter2b",
        "game-event: BackToMenu", // Escape
        "scene-loaded: MainMenu",
    };
    std::vector<std::string> trace = TraceOf(run);
    int missing = FirstMissing(trace, expected);
    EXPECT_EQ(missing, -1) << "not found in order: " << (missing >= 0 ? expected[missing] : "")
                           << " (log: " << run.Dir / "log.txt"
                           << ")";

    // The language pressed was the focused one, French, and the chapters were played.
    pw::Value store = StoreOf(run);
    ASSERT_TRUE(store.is_object()) << "settings store missing or not JSON in " << run.Dir;
    EXPECT_EQ(store["Language"].value("value", ""), "French");
    EXPECT_EQ(StoredInt(store, "chapterProgress"), 2);
    fs::remove_all(run.Dir);
}

} // namespace
