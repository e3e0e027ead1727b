/*
 * Runs the validate command on small content folders written to disk and checks what it reports. A
 * test writes its data, passes the folder with --content and reads the answer as a JSON report,
 * and some run it again without --json to pin the printed lines. Faults are planted so that each
 * expected message has one known cause; the data and the expected lists must therefore change
 * together. The last test runs the same command on the demo's own content, which has to give no
 * errors and no warnings.
 */
#include "e2e/Command.h"

#include "platform/core/Reflection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace pw::e2e {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    // An output stream does not create missing folders, so the parents are made first; folders
    // that already exist are no error. Opening the stream truncates, which lets the script test
    // write Start.comic a second time with other text.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A small game: a bubble whose French text is far too long for it, terms with a gap, a field of
// no type, a machine whose event is sent with a typo (and events the game's code sends, which
// need no sender in the data), an asset nothing uses and a scene nothing leads to. With clean
// set, only the warnings' causes stay.
fs::path Fixture(const std::string& name, bool clean) {
    // Callers pass different names, so the faulty and the clean content do not end up in one
    // folder.
    fs::path dir = FreshFolder(name) / "content";
    Write(dir / "project.json", R"({"buildList": ["Start", "Orphan"]})");
    // The OnlyEnglish row ends in a comma: the key exists and has English text, but its French
    // column is empty. That is a different fault from the term "Missing", which has no row at all.
    Write(
        dir / "terms/Game.csv",
        "Key,English,French\n"
        "Hello,Hi,\"Bonjour, je suis vraiment ravie de te voir ici ce matin, tu sais, avec tout ce soleil\"\n"
        "Short,Hi,Salut\n" +
            std::string(clean ? "" : "OnlyEnglish,Yes,\n"));
    // The term alone decides whether the bubble overflows. The text box stays 200 by 40 at font
    // size 30: "Hi" and "Salut" fit it, the long French sentence of Hello does not.
    const std::string bubbleTerm = clean ? "Short" : "Hello";
    // Cup sends "Clikced" while Story waits for "Clicked", so one typo gives two warnings, one on
    // each side. EndGameExternal and OptionSelect2 have no sender here either, but must not be
    // reported. These parts do not depend on clean.
    Write(dir / "scenes/Start.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [
        {"name": "Bubble", "components": [{"type": "UIRect", "SizeDelta": [240, 80]}, {"type": "CanvasGroup"},
                                          {"type": "DialogueBehaviour"}],
         "children": [{"name": "Body", "components": [{"type": "UIRect", "SizeDelta": [240, 80]}],
           "children": [{"name": "Text", "components": [
             {"type": "UIRect", "AnchorMin": [0.5, 0.5], "AnchorMax": [0.5, 0.5], "SizeDelta": [200, 40]},
             {"type": "RichText", "FontSize": 30},
             {"type": "LocalizedText", "Term": ")" +
                                         bubbleTerm + R"("}]}]}]},
        {"name": "Label", "components": [{"type": "UIRect"}, {"type": "RichText"},
                                         {"type": "LocalizedText", "Term": ")" +
                                         std::string(clean ? "Short" : "OnlyEnglish") + R"("}]},
        {"name": "Other", "components": [{"type": "UIRect"}, {"type": "RichText"},
                                         {"type": "LocalizedText", "Term": ")" +
                                         std::string(clean ? "Short" : "Missing") + R"("}]}]},
      {"name": "Story", "id": "story", "components": [{"type": "StateMachine", "Name": "Story", "StartState": "A",
        "States": [{"Name": "A", "Transitions": [{"Event": "Clicked", "To": "B"},
          {"Event": "EndGameExternal", "To": "B"}, {"Event": "OptionSelect2", "To": "B"}]}, {"Name": "B"}]}]},
      {"name": "Cup", "components": [{"type": "BoxCollider2D"},
        {"type": "ClickableObject", "ExternalStateMachine": "#story", "ExternalEventName": "Clikced"}]}
    ]})");
    // The unknown field "Bogus" is an error and goes away when clean. The scene itself stays in
    // the build list with nothing leading to it, so its warning remains in both variants.
    Write(dir / "scenes/Orphan.json",
          clean ? R"({"objects": [{"name": "Nothing"}]})"
                : R"({"objects": [{"name": "Nothing", "components": [{"type": "UIRect", "Bogus": 1}]}]})");
    Write(dir / "assets/Unused.json", R"({"type": "GameSettings"})");
    return dir;
}

// One problem the report should hold. Object is the path of names from the root, such as
// "Canvas/Bubble", and is empty for a problem that belongs to a whole file.
struct Expected {
    const char* Severity;
    const char* File;
    const char* Object;
    const char* Message;
};

// Severity, file and object must be equal, while the message only has to contain the expected
// text. This lets a test leave out a changing tail, such as the amount after "overflows its bubble
// by ". It also means a fragment used in a negative check must be specific enough to match just
// the unwanted message.
bool Has(const Value& report, const Expected& e) {
    for (const Value& p : report["problems"]) {
        if (p["severity"] == e.Severity && p["file"] == e.File && p["object"] == e.Object &&
            p["message"].get<std::string>().find(e.Message) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(Validate, FindsOverflowingBubblesMissingTermsMistypedEventsAndUnusedData) {
    fs::path content = Fixture("faults", false);
    CommandRun run =
        RunPanelworks({"validate", "--content", content.string(), "--json"}, content.parent_path());
    EXPECT_EQ(run.ExitCode, 1) << run.Out << run.Err;
    // With exceptions turned off, output that is not JSON gives a discarded value instead of a
    // throw. The assertion on is_object then stops the test and prints what the command wrote.
    Value report = Value::parse(run.Out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.Out;
    const Expected expected[] = {
        {"error", "scenes/Start.json", "Canvas/Bubble", "the French text overflows its bubble by "},
        {"error", "scenes/Start.json", "Canvas/Label", "term \"OnlyEnglish\" has no French text"},
        {"error", "scenes/Start.json", "Canvas/Other", "no term \"Missing\" in the terms"},
        // What reading the objects reports keeps its place too.
        {"error", "scenes/Orphan.json", "Nothing", "unknown field"},
        {"warning", "scenes/Start.json", "Cup",
         "event \"Clikced\" is sent to machine Story, but none of its states handles it"},
        {"warning", "scenes/Start.json", "Story",
         "machine Story handles event \"Clicked\", but nothing sends it"},
        {"warning", "assets/Unused.json", "", "no scene uses this asset"},
        {"warning", "project.json", "",
         "scene Orphan is in the build list, but nothing in the game's data leads to it"},
    };
    for (const Expected& e : expected) {
        EXPECT_TRUE(Has(report, e)) << e.Message << "\n" << run.Out;
    }
    // The list above holds four errors and four warnings, so equal totals mean nothing else was
    // reported. A false alarm, such as a warning that nobody sends EndGameExternal, would raise
    // the count to five.
    EXPECT_EQ(report["errors"], 4);
    EXPECT_EQ(report["warnings"], 4);
    // The English text of the same bubble fits.
    EXPECT_FALSE(Has(report, {"error", "scenes/Start.json", "Canvas/Bubble", "the English text"}));

    // The same problems, one line each, for people.
    CommandRun lines = RunPanelworks({"validate", "--content", content.string()}, content.parent_path());
    EXPECT_EQ(lines.ExitCode, 1);
    // A printed line reads file, object, component and field, severity, message. The newline
    // belongs to the expected text: it shows that no "did you mean" hint follows, as no term is
    // close to "Missing".
    EXPECT_NE(
        lines.Out.find(
            "scenes/Start.json:Canvas/Other:LocalizedText.Term: error: no term \"Missing\" in the terms\n"),
        std::string::npos)
        << lines.Out;
    // This text stops after the event's name, so the rest of the message is left to the JSON
    // checks above.
    EXPECT_NE(
        lines.Out.find("scenes/Start.json:Cup:ClickableObject.ExternalEventName: warning: event \"Clikced\""),
        std::string::npos)
        << lines.Out;
}

// The clean fixture keeps four causes: the event sent with a typo, the event nobody sends, the
// unused asset and the scene nothing leads to. Warnings are still counted, but the exit code is 0;
// in the faulty fixture the errors make it 1.
TEST(Validate, WarningsAloneDoNotFailTheCheck) {
    fs::path content = Fixture("warnings", true);
    CommandRun run =
        RunPanelworks({"validate", "--content", content.string(), "--json"}, content.parent_path());
    EXPECT_EQ(run.ExitCode, 0) << run.Out;
    Value report = Value::parse(run.Out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.Out;
    EXPECT_EQ(report["errors"], 0) << run.Out;
    EXPECT_EQ(report["warnings"], 4) << run.Out;
}

// A chapter written as a script: each problem of the scene it becomes is named at the script's
// line and column, the same checks as for a scene file.
const char* const FaultyScript = R"(# Line 1: a script with a fault of each kind.
cast
  Girl: talks GirlTalk
panel room: panel_bedroom
  object Cup at 3 -1.8 #cup
    BoxCollider2D Size [1.4, 1.4]
    ClickableObject ExternalStateMachine #strip, ExternalEventName CupClikced
bubble fits: Girl says Short at -250 330 size 600 220
bubble long: Girl says Hello at 250 330 size 300 130
bubble gone: Girl says Missing at 0 0 size 600 220
terms
  Hello: Hi | Bonjour, je suis vraiment ravie de te voir ici ce matin, tu sais, avec le soleil
state Start
  show fits
  show long
  show gone
  arrive at 4: At4
  on At4: End
  on CupClicked: End
state Lost
  then End
state End
  next chapter
objects
  object Thing from Porp at 1 1
)";

TEST(Validate, ProblemsOfAScriptAreNamedAtItsLines) {
    fs::path content = FreshFolder("script") / "content";
    Write(content / "project.json", R"({"buildList": ["Start"]})");
    Write(content / "terms/Game.csv", "Key,English,French\nShort,Hi,Salut\n");
    Write(content / "scenes/Start.comic", FaultyScript);
    Write(content / "templates/Prop.json", R"({"type": "Template", "object": {"name": "Prop"}})");
    CommandRun run =
        RunPanelworks({"validate", "--content", content.string(), "--json"}, content.parent_path());
    EXPECT_EQ(run.ExitCode, 1) << run.Out << run.Err;
    Value report = Value::parse(run.Out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.Out;
    // A problem of a script is matched by its position and part of its message; severity and
    // object are not compared.
    struct Place {
        int Line;
        int Column;
        const char* Message;
    };
    const Place expected[] = {
        {9, 1, "the French text overflows its bubble by "},
        {10, 24, "no term \"Missing\" in the terms"},
        {7, 5,
         "event \"CupClikced\" is sent to machine Start, but none of its states handles it (did you mean "
         "\"CupClicked\"?)"},
        {19, 3,
         "machine Start handles event \"CupClicked\", but nothing sends it (did you mean \"CupClikced\"?)"},
        {25, 3, "missing asset templates/Porp.json (did you mean \"Prop\"?)"},
        {20, 1, "state Lost is never reached"},
        {17, 3, "waits for step 4, but the strip's steps are 0 to 0"},
        // What reading the objects reports has its line too.
        {4, 1, "missing asset art/panel_bedroom.json"},
    };
    for (const Place& e : expected) {
        const bool found =
            std::any_of(report["problems"].begin(), report["problems"].end(), [&](const Value& p) {
                // A problem without a line or column reads as 0, which matches no expected place,
                // so it simply fails to match.
                return p["file"] == "scenes/Start.comic" && p.value("line", 0) == e.Line &&
                       p.value("column", 0) == e.Column &&
                       p["message"].get<std::string>().find(e.Message) != std::string::npos;
            });
        EXPECT_TRUE(found) << e.Line << ":" << e.Column << ": " << e.Message << "\n" << run.Out;
    }
    // The English text of that bubble fits.
    EXPECT_EQ(run.Out.find("the English text"), std::string::npos) << run.Out;

    CommandRun lines = RunPanelworks({"validate", "--content", content.string()}, content.parent_path());
    EXPECT_NE(lines.Out.find("scenes/Start.comic:10:24: error: no term \"Missing\" in the terms\n"),
              std::string::npos)
        << lines.Out;

    // A script that does not compile is told once, at its line, with the nearest name.
    std::string text = FaultyScript;
    text.replace(text.find("bubble fits: Girl"), 17, "bubble fits: Gril");
    Write(content / "scenes/Start.comic", text);
    CommandRun broken = RunPanelworks({"validate", "--content", content.string()}, content.parent_path());
    const std::string said =
        "scenes/Start.comic:8:1: error: no character \"Gril\" in the cast (did you mean \"Girl\"?)\n";
    // The second search starts one character after the first hit, so any repeat is found. If there
    // was no hit, npos + 1 wraps to 0, the search runs over the whole text and again finds
    // nothing; just the first expectation fails.
    const std::size_t first = broken.Out.find(said);
    EXPECT_NE(first, std::string::npos) << broken.Out;
    EXPECT_EQ(broken.Out.find(said, first + 1), std::string::npos) << broken.Out;
}

// In data files the nearest names are whole paths and events of every machine; a story's states
// that never come are found the same as in a script.
TEST(Validate, DataFilesGetTheNearestAssetAndEventAndTheStepsThatNeverCome) {
    fs::path content = FreshFolder("nearest") / "content";
    Write(content / "project.json", R"({"buildList": ["Start"]})");
    Write(content / "art/paper.json", R"({"type": "ShapeSprite", "Size": [10, 10]})");
    Write(content / "art/pencil.json", R"({"type": "ShapeSprite", "Size": [10, 10]})");
    // Each fault has a near neighbour: "art/papr.json" is one letter short of paper.json and
    // further from pencil.json, and "Rnig" is "Ring" with two letters swapped. State C has a way
    // out but none in. The strip has two steps, 0 and 1, so B's wait for step 1 is good and its
    // wait for step 2 is not.
    Write(content / "scenes/Start.json", R"({"objects": [
      {"name": "Pic", "id": "p0", "components": [{"type": "SpriteRenderer", "Sprite": "art/papr.json"}]},
      {"name": "Strip", "components": [{"type": "StepSequencer", "Steps": [{}, {}]}]},
      {"name": "Story", "components": [{"type": "StateMachine", "Name": "Story", "StartState": "A",
        "States": [{"Name": "A", "Transitions": [{"Event": "Ring", "To": "B"}]},
                   {"Name": "B", "Actions": [{"type": "ArriveAtStep", "step": 1, "machineEvent": "One"},
                                             {"type": "ArriveAtStep", "step": 2, "machineEvent": "Two"}]},
                   {"Name": "C", "Transitions": [{"Event": "Ring", "To": "A"}]}]}]},
      {"name": "Bell", "components": [{"type": "StateMachine", "Name": "Bell", "StartState": "Idle",
        "States": [{"Name": "Idle", "Actions": [{"type": "BroadcastEventAction", "Event": "Rnig"}]}]}]}
    ]})");
    CommandRun run =
        RunPanelworks({"validate", "--content", content.string(), "--json"}, content.parent_path());
    Value report = Value::parse(run.Out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.Out;
    const Expected expected[] = {
        {"error", "scenes/Start.json", "Pic",
         "missing asset art/papr.json (did you mean \"art/paper.json\"?)"},
        {"warning", "scenes/Start.json", "Bell",
         "event \"Rnig\" is sent to every machine, but no machine handles it (did you mean \"Ring\"?)"},
        {"warning", "scenes/Start.json", "Story",
         "machine Story handles event \"Ring\", but nothing sends it (did you mean \"Rnig\"?)"},
        {"warning", "scenes/Start.json", "Story",
         "machine Story: state C is never reached: no transition from A leads to it"},
        {"warning", "scenes/Start.json", "Story",
         "machine Story: state B waits for step 2, but the strip's steps are 0 to 1: the story never arrives "
         "there"},
    };
    for (const Expected& e : expected) {
        EXPECT_TRUE(Has(report, e)) << e.Message << "\n" << run.Out;
    }
    // Step 1 is on the strip; A is where the story starts and B is led to.
    for (const char* fine : {"waits for step 1", "state A is never", "state B is never"}) {
        EXPECT_FALSE(Has(report, {"warning", "scenes/Start.json", "Story", fine})) << fine << "\n" << run.Out;
    }
    // A scene file has no lines of a script.
    for (const Value& p : report["problems"]) {
        // The key must be absent, not zero.
        EXPECT_FALSE(p.contains("line")) << p.dump();
    }
    // Its states and actions are named by their place in the lists, as every check names fields.
    CommandRun lines = RunPanelworks({"validate", "--content", content.string()}, content.parent_path());
    // Indices count from 0: States[2] is C, and States[1].Actions[1] is B's second action, the one
    // waiting for step 2.
    EXPECT_NE(
        lines.Out.find("scenes/Start.json:Story:StateMachine.States[2]: warning: machine Story: state C"),
        std::string::npos)
        << lines.Out;
    EXPECT_NE(lines.Out.find("scenes/Start.json:Story:StateMachine.States[1].Actions[1].step: warning: "),
              std::string::npos)
        << lines.Out;
}

TEST(Validate, TheDemoHasNoProblems) {
    // Exit code 0 would still allow warnings, so both totals are checked as well.
    CommandRun run = RunPanelworks(
        {"validate", "--content", std::string(PW_SOURCE_DIR) + "/content", "--json"}, FreshFolder("demo"));
    EXPECT_EQ(run.ExitCode, 0);
    Value report = Value::parse(run.Out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.Out;
    EXPECT_EQ(report["errors"], 0) << run.Out;
    EXPECT_EQ(report["warnings"], 0) << run.Out;
}

} // namespace
} // namespace pw::e2e
