// The demo played with keys alone (content/scripts/keyboard.txt) and with a gamepad alone
// (content/scripts/gamepad.txt) gives the trace of the pointer's play (content/scripts/demo.txt):
// focus and a press on the language, menu, choice, in-game menu and settings buttons, page
// turns through the story, the cursor for the throw and the flower, back with Escape or B. The
// games of chapters 4, 5, 7 and 7b play with the keyboard's cursor (chapter 4's also with the
// stick's); chapters 3, 6, 8 and 9 play with a gamepad alone.
#include "e2e/ChapterTraces.h"
#include "e2e/PlayRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pw::e2e;
namespace fs = std::filesystem;

// A returning English player whose stored progress makes Continue open the chapter of that
// gameplay index, playing the script.
PlayRun PlayFromProgress(const char* name, const char* script, int chapter) {
    return Play(name, {.Script = script,
                       .Stored = {{"Language", std::string("English")},
                                  {"chapterProgress", chapter},
                                  {"currentChapterProgress", chapter}}});
}

// A run that ended well, logged no error and holds the expected trace entries in order.
void ExpectCleanRunInOrder(const PlayRun& run, const std::vector<std::string>& trace) {
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    ASSERT_FALSE(run.Lines.empty()) << "no log written to " << run.Dir / "log.txt";
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});
    EXPECT_EQ(MissingInOrder(run, trace), "");
}

// The focus changes of a traced run ("focus"), or the presses the focus made ("focus-press"), in
// order: an object's path, or "none".
std::vector<std::string> FocusLines(const PlayRun& run, const std::string& kind = "focus") {
    const std::string prefix = "[log] " + kind + ": ";
    std::vector<std::string> out;
    for (const std::string& line : run.Lines) {
        if (auto at = line.find(prefix); at != std::string::npos) {
            out.push_back(line.substr(at + prefix.size()));
        }
    }
    return out;
}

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

    // The focus pressed the buttons the script means, English in the settings among them.
    const std::vector<std::string> presses = {
        "LanguageCanvas/Card/FrenchButton",         "MenuCanvas/MainView/ChapterList/ChapterButton",
        "Bubbles/Panel2Bubbles/Choices/ChoiceOpen", "MenuController/Overlay/InGameMenu/BackButton",
        "MenuCanvas/MainView/SettingsButton",       "MenuCanvas/SettingsView/LanguageRow/LanguageEnglish",
        "MenuCanvas/MainView/ContinueButton",       "MenuController/Overlay/InGameMenu/BackButton",
    };
    int missing = FirstMissing(FocusLines(run, "focus-press"), presses);
    EXPECT_EQ(missing, -1) << "not pressed in order: " << (missing >= 0 ? presses[missing] : "")
                           << " (log: " << run.Dir / "log.txt"
                           << ")";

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

// Tab walks every widget of the settings screen in its order, column by column, and comes round
// again; Escape cancels it.
TEST(KeyboardPlaythrough, TabWalksTheSettingsScreenInItsOrderAndEscapeCancels) {
    PlayRun run = Play("settings_focus", {.Script = "tests/e2e/fixtures/settings-focus.txt",
                                          .Stored = {{"Language", std::string("English")},
                                                     {"chapterProgress", 2},
                                                     {"currentChapterProgress", 2}}});
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});
    std::vector<std::string> focus = FocusLines(run);
    ASSERT_FALSE(focus.empty()) << "no focus lines in " << run.Dir / "log.txt";
    EXPECT_EQ(focus.front(), "MenuCanvas/MainView/SettingsButton");
    // Column by column (the screen's order), as the arrows' layout has it: every widget of the
    // screen, the text size and the mini-game help among them.
    const std::vector<std::string> order = {
        "MenuCanvas/SettingsView/VolumeRow/Slider",
        "MenuCanvas/SettingsView/MusicRow/Slider",
        "MenuCanvas/SettingsView/AmbienceRow/Slider",
        "MenuCanvas/SettingsView/EffectsRow/Slider",
        "MenuCanvas/SettingsView/VoicesRow/Slider",
        "MenuCanvas/SettingsView/ReducedMotionRow/Dropdown",
        "MenuCanvas/SettingsView/TextSizeRow/Slider",
        "MenuCanvas/SettingsView/LanguageRow/LanguageEnglish",
        "MenuCanvas/SettingsView/LanguageRow/LanguageFrench",
        "MenuCanvas/SettingsView/ResolutionRow/Dropdown",
        "MenuCanvas/SettingsView/FullscreenRow/Dropdown",
        "MenuCanvas/SettingsView/TextSpeedRow/Slider",
        "MenuCanvas/SettingsView/AutoAdvanceRow/Dropdown",
        "MenuCanvas/SettingsView/AssistRow/Dropdown",
        "MenuCanvas/SettingsView/ConfirmButton",
        "MenuCanvas/SettingsView/CancelButton",
    };
    // Once round, stopping at nothing else, and on to the first again.
    std::vector<std::string> twice = order;
    twice.push_back(order.front());
    auto first = std::ranges::find(focus, order.front());
    ASSERT_NE(first, focus.end()) << "the settings screen was not focused (log: " << run.Dir / "log.txt"
                                  << ")";
    std::vector<std::string> walked(first, focus.end());
    walked.resize(std::min(walked.size(), twice.size()));
    EXPECT_EQ(walked, twice) << "log: " << run.Dir / "log.txt";
    EXPECT_EQ(FirstMissing(TraceOf(run), {"game-event: CancelSettings"}), -1);
    fs::remove_all(run.Dir);
}

} // namespace

namespace {

// Games played by dragging, played with the cursor alone: the stick or Shift+arrows move it,
// A or Enter held presses while it sweeps, A or Enter alone taps where it is. Each case's script
// presses Continue with the focus, turns the pages and plays the chapter's games until the story
// moves on: chapter 4's card rubbed, chapter 5's lips painted, chapter 7's windows, television,
// record, clock and photo, chapter 7b's friend, sun, tears and clothes.
TEST(CursorPlaythrough, DragGamesPlayWithTheCursor) {
    struct Case {
        const char* Name;
        const char* Script;
        int Chapter; // its gameplay index, stored as the progress Continue goes to
        std::vector<std::string> Trace;
        const char* ScoreLine; // written by the game for every frame of play that scores, if any
        int MinScoreLines;     // frames of it the game needs before it ends
        std::vector<std::string> Shots;
    };
    const Case cases[] = {
        {"chapter4_pad",
         "tests/e2e/fixtures/chapter4-gamepad.txt",
         4,
         Chapter4Trace(),
         "current score",
         180,
         {"ch4_pad_cursor", "ch4_pad_won"}},
        {"chapter4_keys",
         "tests/e2e/fixtures/chapter4-keyboard.txt",
         4,
         Chapter4Trace(),
         "current score",
         180,
         {"ch4_keys_cursor", "ch4_keys_won"}},
        {"chapter5_keys",
         "tests/e2e/fixtures/chapter5-keyboard.txt",
         5,
         Chapter5Trace(),
         nullptr,
         0,
         {"ch5_keys_painted", "ch5_keys_sticker", "ch5_keys_end"}},
        // Chapter 7's games score nothing: the windows shut, the record spun and the clock's hand
        // turned show in the trace.
        {"chapter7_keys",
         "tests/e2e/fixtures/chapter7-keyboard.txt",
         7,
         Chapter7Trace(),
         nullptr,
         0,
         {"ch7_keys_record", "ch7_keys_clock", "ch7_keys_photo"}},
        {"chapter7b_keys",
         "tests/e2e/fixtures/chapter7b-keyboard.txt",
         8,
         Chapter7bTrace(),
         nullptr,
         0,
         {"ch7b_keys_wiping", "ch7b_keys_dressed", "ch7b_keys_end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlayRun run = PlayFromProgress(c.Name, c.Script, c.Chapter);
        ASSERT_NO_FATAL_FAILURE(ExpectCleanRunInOrder(run, c.Trace));
        // Continue was pressed through the focus.
        EXPECT_EQ(FirstMissing(FocusLines(run), {"MenuCanvas/MainView/ContinueButton"}), -1)
            << "log: " << run.Dir / "log.txt";
        if (c.ScoreLine != nullptr) {
            int scoreLines = 0;
            for (const std::string& line : run.Lines) {
                scoreLines += line.find(c.ScoreLine) != std::string::npos ? 1 : 0;
            }
            EXPECT_GE(scoreLines, c.MinScoreLines) << "the cursor's drag did not play the game";
        }
        pw::Value store = StoreOf(run);
        ASSERT_TRUE(store.is_object()) << "settings store missing or not JSON in " << run.Dir;
        EXPECT_EQ(StoredInt(store, "chapterProgress"), c.Chapter + 1);
        for (const std::string& shot : c.Shots) {
            EXPECT_TRUE(fs::exists(run.Dir / "shots" / (shot + ".png"))) << shot;
        }
        fs::remove_all(run.Dir);
    }
}

} // namespace

namespace {

// The later chapters played with a gamepad alone: in chapter 3 A presses the chat's answers and
// the dating card's buttons at the stick's cursor, and drags the cards; in chapter 6 the stick's
// cursor drags the car along the road with A held; in chapter 8 A is the main action that flaps,
// and the game-over card's Again and the skip offer's Skip are pressed through the focus; in
// chapter 9 the stick's cursor carries the puppet onto the crab with A held.
TEST(GamepadPlaythrough, TheLaterChaptersPlayWithAGamepadAlone) {
    struct Case {
        const char* Name;
        const char* Script;
        int Chapter;  // its gameplay index, stored as the progress Continue goes to
        int Progress; // the progress stored at the end
        std::vector<std::string> Trace;
        std::vector<std::string> Presses; // what the focus pressed, all of it, in order
        const char* Counted;              // a trace entry that comes at least MinCount times
        long MinCount;
    };
    const Case cases[] = {
        {"chapter3_pad",
         "tests/e2e/fixtures/chapter3-gamepad.txt",
         3,
         4,
         Chapter3Trace(),
         {"MenuCanvas/MainView/ContinueButton"},
         "machine-event: Chat: StartExternal",
         4},
        {"chapter6_pad",
         "tests/e2e/fixtures/chapter6-gamepad.txt",
         6,
         7,
         Chapter6Trace(),
         {"MenuCanvas/MainView/ContinueButton"},
         "machine-event: Chapter6: At3",
         1},
        {"chapter8_pad",
         "tests/e2e/fixtures/chapter8-gamepad.txt",
         9,
         10,
         Chapter8Trace(),
         {"MenuCanvas/MainView/ContinueButton", "GameUi/GameOver/Again",
          "MiniGameAssistOffer/Card/SkipButton"},
         "toolkit-event: Jump",
         21},
        {"chapter9_pad",
         "tests/e2e/fixtures/chapter9-gamepad.txt",
         10,
         10,
         Then(Chapter9SwimTrace(),
              {"machine-event: Chapter9: CrabBonked", "game-event: BackToMenu", "scene-loaded: MainMenu"}),
         {"MenuCanvas/MainView/ContinueButton"},
         "machine-event: Chapter9: CrabBonked",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlayRun run = PlayFromProgress(c.Name, c.Script, c.Chapter);
        ASSERT_NO_FATAL_FAILURE(ExpectCleanRunInOrder(run, c.Trace));
        std::vector<std::string> trace = TraceOf(run);
        EXPECT_GE(std::count(trace.begin(), trace.end(), std::string(c.Counted)), c.MinCount) << c.Counted;
        EXPECT_EQ(FocusLines(run, "focus-press"), c.Presses) << "log: " << run.Dir / "log.txt";
        pw::Value store = StoreOf(run);
        ASSERT_TRUE(store.is_object()) << "settings store missing or not JSON in " << run.Dir;
        EXPECT_EQ(StoredInt(store, "chapterProgress"), c.Progress);
        fs::remove_all(run.Dir);
    }
}

} // namespace
