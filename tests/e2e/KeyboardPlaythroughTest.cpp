// The demo played with keys alone (content/scripts/keyboard.txt) and with a gamepad alone
// (content/scripts/gamepad.txt) gives the trace of the pointer's play (content/scripts/demo.txt):
// focus and a press on the language, menu, choice, in-game menu and settings buttons, page
// turns through the story, the cursor for the throw and the flower, back with Escape or B.
#include "e2e/PlayRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pw::e2e;
namespace fs = std::filesystem;

void PlaysTheDemo(const std::string& name, const std::string& script) {
    PlayRun run = Play(name, {.Script = script});
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    ASSERT_FALSE(run.Lines.empty()) << "no log written to " << run.Dir / "log.txt";
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});
    EXPECT_EQ(MissingInOrder(run, DemoTrace()), "");
    // The focused things were pressed: the cup, the left choice ("Open it"), the vase.
    EXPECT_EQ(MissingInOrder(run, {"machine-event: Chapter1: CupClicked", "machine-event: Chapter1: PathA",
                                   "machine-event: Chapter2b: VaseClicked"}),
              "");

    // French was pressed at the start; English in the settings was cancelled; chapter 3 reached.
    pw::Value store = StoreOf(run);
    ASSERT_TRUE(store.is_object()) << "settings store missing or not JSON in " << run.Dir;
    EXPECT_EQ(store["Language"].value("value", ""), "French");
    EXPECT_EQ(StoredInt(store, "chapterProgress"), 3);
    EXPECT_EQ(StoredInt(store, "currentChapterProgress"), 3);
    fs::remove_all(run.Dir);
}

TEST(KeyboardPlaythrough, PlaysTheDemoWithKeysAlone) {
    PlaysTheDemo("keyboard", "content/scripts/keyboard.txt");
}

TEST(GamepadPlaythrough, PlaysTheDemoWithAGamepadAlone) {
    PlaysTheDemo("gamepad", "content/scripts/gamepad.txt");
}

} // namespace

namespace {

// Tab walks the settings screen in its order, column by column, and comes round again; Escape
// cancels it. Rows another screen adds in between do not break the check.
TEST(KeyboardPlaythrough, TabWalksTheSettingsScreenInItsOrderAndEscapeCancels) {
    PlayRun run = Play("settings_focus", {.Script = "tests/e2e/fixtures/settings-focus.txt",
                                          .Stored = {{"Language", std::string("English")},
                                                     {"chapterProgress", 2},
                                                     {"currentChapterProgress", 2}}});
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});
    std::vector<std::string> focus;
    for (const std::string& line : run.Lines) {
        if (auto at = line.find("[log] focus: "); at != std::string::npos) {
            focus.push_back(line.substr(at + 13));
        }
    }
    ASSERT_FALSE(focus.empty()) << "no focus lines in " << run.Dir / "log.txt";
    EXPECT_EQ(focus.front(), "MenuCanvas/MainView/SettingsButton");
    // Column by column (the screen's order), as the arrows' layout has it.
    const std::vector<std::string> order = {
        "MenuCanvas/SettingsView/VolumeRow/Slider",
        "MenuCanvas/SettingsView/VoicesRow/Slider",
        "MenuCanvas/SettingsView/ReducedMotionRow/Dropdown",
        "MenuCanvas/SettingsView/LanguageRow/LanguageEnglish",
        "MenuCanvas/SettingsView/LanguageRow/LanguageFrench",
        "MenuCanvas/SettingsView/ResolutionRow/Dropdown",
        "MenuCanvas/SettingsView/FullscreenRow/Dropdown",
        "MenuCanvas/SettingsView/AssistRow/Dropdown",
        "MenuCanvas/SettingsView/ConfirmButton",
        "MenuCanvas/SettingsView/CancelButton",
    };
    // Once round, and on to the first again.
    std::vector<std::string> twice = order;
    twice.push_back(order.front());
    int missing = FirstMissing(focus, twice);
    EXPECT_EQ(missing, -1) << "not reached in order: " << (missing >= 0 ? twice[missing] : "")
                           << " (log: " << run.Dir / "log.txt"
                           << ")";
    EXPECT_EQ(FirstMissing(TraceOf(run), {"game-event: CancelSettings"}), -1);
    fs::remove_all(run.Dir);
}

} // namespace
