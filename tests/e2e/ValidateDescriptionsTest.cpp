// The content checks follow what the type descriptions say a field means: a type the checks have
// never heard of is checked as soon as its fields are tagged.
#include "app/Validate.h"
#include "e2e/Command.h"

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/fsm/StateMachine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pw::e2e {

using app::FormatProblem;
using app::Problem;
using app::ValidateContent;
using app::ValidationReport;

// A component of this test alone: it rings a machine with an event named in data, and shows a
// term it is given through a call.
class TestBellRinger : public Component {
    PW_TYPE(TestBellRinger)
public:
    // The machine that Ring is sent to. Scene data fills it with an id reference such as "#tower".
    Ref<StateMachine> Bells;
    std::string Ring;
    std::string Label;
    // Each As tags the field named just before it, and ArgAs tags an argument of the method before
    // it, counted from 0. SendsEventTo takes the name of another field, so "Bells" there must stay
    // the same as the name the reference is described under; the roles are all the checks have to
    // go by for this type.
    static void Describe(TypeBuilder<TestBellRinger>& t) {
        t.Field("Bells", &TestBellRinger::Bells)
            .Field("Ring", &TestBellRinger::Ring)
            .As(FieldRole::SendsEventTo("Bells"))
            .Field("Label", &TestBellRinger::Label)
            .As(FieldRole::NamesTerm())
            .Method("Chime", &TestBellRinger::Chime)
            .ArgAs(0, FieldRole::BroadcastsEvent());
    }
    // Does nothing, since the test is about the argument written in the scene data, which is
    // checked without the call having to do any work.
    void Chime(const std::string&) {}
};
// Makes the class known by name, so that "type": "TestBellRinger" in the scene and "Type" in the
// call action can find it.
PW_COMPONENT(TestBellRinger, Component)

namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders first, because an ofstream does not make them and would fail
// without a word. The unnamed stream is closed at the end of its statement, so the text is on disk
// before the validation reads it.
void WriteContent(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// True if a single problem meets all the conditions at once. Level and object path must match
// exactly; the field must too, unless it is empty, which accepts any field. The message needs only
// to contain the given text, so measured amounts at its end can be left out. An empty object is no
// wildcard: it matches only problems that carry no object.
bool Reports(const ValidationReport& report, Problem::Level level, const std::string& object,
             const std::string& field, const std::string& message) {
    for (const Problem& p : report.Problems) {
        if (p.Severity == level && p.Object == object && (field.empty() || p.Field == field) &&
            p.Message.find(message) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// All the problems, one to a line, streamed into the expectations so that a failure shows what was
// reported instead.
std::string Listing(const ValidationReport& report) {
    std::string out;
    for (const Problem& p : report.Problems) {
        out += FormatProblem(p) + "\n";
    }
    return out;
}

// Three ringers share the Tower machine. Right sends "Ding", which it handles; Typo misspells both
// its event and its term; Caller also broadcasts "Toll" through Chime. The wrong events must come
// out as warnings and the wrong term as an error.
TEST(ValidateDescriptions, ATypeThatSendsThroughATaggedFieldIsCheckedWithNoChangeToTheChecks) {
    fs::path dir = FreshFolder("validate-descriptions") / "content";
    WriteContent(dir / "project.json", R"({"buildList": ["Start"]})");
    WriteContent(dir / "terms/Game.csv", "Key,English,French\nBell,Bell,Cloche\n");
    WriteContent(dir / "scenes/Start.json", R"({"objects": [
      {"name": "Tower", "id": "tower", "components": [{"type": "StateMachine", "Name": "Tower", "StartState": "Quiet",
        "States": [{"Name": "Quiet", "Transitions": [{"Event": "Ding", "To": "Quiet"}, {"Event": "Dong", "To": "Quiet"},
                                                       {"Event": "Peal", "To": "Quiet"}]}]}]},
      {"name": "Right", "components": [{"type": "TestBellRinger", "Bells": "#tower", "Ring": "Ding", "Label": "Bell"}]},
      {"name": "Typo", "components": [{"type": "TestBellRinger", "Bells": "#tower", "Ring": "Dnog", "Label": "Bel"}]},
      {"name": "Caller", "components": [{"type": "TestBellRinger",
        "Label": "Bell", "Bells": "#tower", "Ring": "Ding"},
        {"type": "StateMachine", "Name": "Caller", "StartState": "A", "States": [{"Name": "A", "Actions": [
          {"type": "CallOperationAction", "Type": "TestBellRinger", "Method": "Chime", "Args": ["Toll"]}]}]}]}
    ]})");
    // Called in this process and not through the panelworks program, because TestBellRinger is
    // registered only where this test is linked in.
    const ValidationReport report = ValidateContent(dir.string());
    // The event sent through the tagged field reaches the machine it names, which does not
    // handle the misspelt one.
    EXPECT_TRUE(Reports(report, Problem::Level::Warning, "Typo", "TestBellRinger.Ring",
                        "event \"Dnog\" is sent to machine Tower, but none of its states handles it"))
        << Listing(report);
    EXPECT_FALSE(Reports(report, Problem::Level::Warning, "Right", "", "event \"Ding\"")) << Listing(report);
    // An event the machine handles and nothing sends; one sent through a tagged argument of a
    // call that no machine handles.
    EXPECT_TRUE(Reports(report, Problem::Level::Warning, "Tower", "",
                        "machine Tower handles event \"Dong\", but nothing sends it"))
        << Listing(report);
    // The field path leads through the state and the action to the method called, so the problem
    // is placed at the call in Caller's machine and not at its ringer component.
    EXPECT_TRUE(Reports(report, Problem::Level::Warning, "Caller", "StateMachine.States[0].Actions[0].Chime",
                        "event \"Toll\" is sent to every machine, but no machine handles it"))
        << Listing(report);
    // The term field is checked against the terms.
    EXPECT_TRUE(Reports(report, Problem::Level::Error, "Typo", "TestBellRinger.Label",
                        "no term \"Bel\" in the terms"))
        << Listing(report);
    // The one error is Typo's missing term "Bel". The event problems are warnings and do not count
    // here, so any other error would mean the fixture itself is at fault.
    EXPECT_EQ(report.Count(Problem::Level::Error), 1) << Listing(report);
}

// Covers the ways a text can reach a rectangle: a term of its own, plain text, a drop-down's
// options, a term set by a click, and entries generated from a template. Each failing case has a
// neighbour that fits or a term that does, to show that the checks measure and do not simply
// complain.
TEST(ValidateDescriptions, ReportsEveryTextThatOverflowsItsRectangleInAnyLanguageAndAtAnyTextSize) {
    fs::path dir = FreshFolder("validate-text-fit") / "content";
    WriteContent(dir / "project.json", R"({"buildList": ["Start"]})");
    // Long is as short as Go in English and overflows only in French, which tells the languages
    // apart. Huge has 9000 one-byte letters in French, over the limit of 8192 bytes.
    WriteContent(dir / "terms/Game.csv", "Key,English,French\n"
                                         "Go,Go,Allez\n"
                                         "Long,Go,\"Allez, on y va maintenant, tous ensemble\"\n"
                                         "Title,Chapter 9: Under the Sea,Chapitre 9 : Sous la mer\n"
                                         "Short,One,Un\n"
                                         "Huge,Hi,\"" +
                                             std::string(9000, 'a') + "\"\n");
    // The chapter names are term keys: Short becomes "One" or "Un", while Title becomes a whole
    // phrase.
    WriteContent(dir / "assets/Menu.json", R"({"type": "ChapterMenu", "Chapters": [
      {"Name": "Short", "Scene": "Start"}, {"Name": "Title", "Scene": "Start"}]})");
    // Lists Start as a gameplay scene, so that the menu's chapters are not also reported as left
    // out of the scene data.
    WriteContent(dir / "assets/Order.json", R"({"type": "SceneData", "GameplayScenes": ["Start"]})");
    // The title stretches with its entry, less 20 by 10. In the list's cells of 400 by 60 that
    // leaves 380 by 50 for text of size 40; at the template's own 600 by 100 it would be 580 by
    // 90.
    WriteContent(dir / "templates/Entry.json",
                 R"({"type": "Template", "object": {"name": "Entry", "components": [
      {"type": "UIRect", "SizeDelta": [600, 100]}, {"type": "ChapterUIElement", "ChapterNameText": "#title"}],
      "children": [{"name": "Title", "id": "title", "components": [
        {"type": "UIRect", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [-20, -10]},
        {"type": "RichText", "FontSize": 40}, {"type": "LocalizedText"}]}]}})");
    // One rectangle of 160 by 50 serves nearly all the objects below, so what differs between them
    // is the text, its size or the way it gets there.
    const std::string rect =
        R"({"type": "UIRect", "AnchorMin": [0.5, 0.5], "AnchorMax": [0.5, 0.5], "SizeDelta": [160, 50]})";
    WriteContent(
        dir / "scenes/Start.json",
        R"({"objects": [{"name": "Canvas", "components": [{"type": "UIRect"}, {"type": "Canvas"}],
      "children": [
        {"name": "Fits", "components": [)" +
            rect + R"(, {"type": "RichText", "FontSize": 30}, {"type": "LocalizedText", "Term": "Go"}]},
        {"name": "French", "components": [)" +
            rect + R"(, {"type": "RichText", "FontSize": 30}, {"type": "LocalizedText", "Term": "Long"}]},
        {"name": "Plain", "components": [)" +
            rect +
            R"(, {"type": "Text", "FontSize": 30, "WordWrap": false, "Text": "A label far too long"}]},
        {"name": "Huge", "components": [)" +
            rect + R"(, {"type": "Text", "FontSize": 1e9, "Text": "Hi"}]},
        {"name": "Long", "components": [)" +
            rect + R"(, {"type": "RichText"}, {"type": "LocalizedText", "Term": "Huge"}]},
        {"name": "Choice", "components": [{"type": "UIRect"}, {"type": "Dropdown", "OptionTerms": ["Go", "Long"],
          "CaptionText": "#caption"}], "children": [{"name": "Caption", "id": "caption", "components": [)" +
            rect + R"(, {"type": "RichText", "FontSize": 30}]}]},
        {"name": "Set", "id": "set", "components": [)" +
            rect + R"(, {"type": "RichText", "FontSize": 30}, {"type": "LocalizedText", "Term": "Go"}]},
        {"name": "Button", "components": [{"type": "UIRect"}, {"type": "UIKitButton",
          "ClickAction": [{"target": "#set", "type": "LocalizedText", "method": "SetTerm", "args": ["Long"]}]}]},
        {"name": "List", "id": "list", "components": [{"type": "UIRect", "SizeDelta": [1000, 600]},
          {"type": "GridLayoutGroup", "CellSize": [400, 60]}]},
        {"name": "Menu", "components": [{"type": "ChapterMenuGenerator", "ChapterMenu": "assets/Menu.json",
          "ContentContainer": "#list", "ChapterButton": "templates/Entry.json", "SubChapterButton": "templates/Entry.json"}]}
      ]}]})");
    const ValidationReport report = ValidateContent(dir.string());
    using L = Problem::Level;
    // The object's own term is not named in the message, only the language; the messages for terms
    // that come from elsewhere add "of term".
    EXPECT_TRUE(
        Reports(report, L::Error, "Canvas/French", "RichText", "the French text overflows its rectangle by "))
        << Listing(report);
    // Same object, rectangle and font size as above: only the words differ, and the English "Go"
    // fits.
    EXPECT_FALSE(Reports(report, L::Error, "Canvas/French", "RichText", "the English text"))
        << Listing(report);
    EXPECT_FALSE(Reports(report, L::Error, "Canvas/Fits", "", "")) << Listing(report);
    // Plain text belongs to no language, so the message names none. With WordWrap off the label
    // stays on one line and cannot fold to fit the width.
    EXPECT_TRUE(Reports(report, L::Error, "Canvas/Plain", "Text", "the text overflows its rectangle by "))
        << Listing(report);
    // A size outside the bounds is reported at the FontSize field itself, not as an overflow of
    // the text.
    EXPECT_TRUE(Reports(report, L::Error, "Canvas/Huge", "Text.FontSize",
                        "font size 1e+09 is outside the bounds 1..512"))
        << Listing(report);
    EXPECT_TRUE(Reports(report, L::Error, "Canvas/Long", "RichText",
                        "the French text is 9000 bytes long; texts show at most 8192"))
        << Listing(report);
    // A term given by a call shows in the call's target.
    EXPECT_TRUE(Reports(report, L::Error, "Canvas/Set", "RichText",
                        "the French text of term Long overflows its rectangle"))
        << Listing(report);
    // A drop-down's option terms show in its caption.
    EXPECT_TRUE(Reports(report, L::Error, "Canvas/Choice/Caption", "RichText",
                        "the French text of term Long overflows its rectangle"))
        << Listing(report);
    // Options are judged one by one: Long overflows the caption, but Go in the same caption must
    // not be blamed for it.
    EXPECT_FALSE(Reports(report, L::Error, "Canvas/Choice/Caption", "RichText", "term Go"))
        << Listing(report);
    // The chapter list's entries are laid out by the list's grid: 400 wide, not the template's 600.
    EXPECT_TRUE(Reports(report, L::Error, "Canvas/Menu", "ChapterMenuGenerator.ChapterButton",
                        "the English text of term Title overflows its rectangle"))
        << Listing(report);
    // Both chapters use the same template and cell, so a check that blamed the template as a whole
    // would fail here.
    EXPECT_FALSE(Reports(report, L::Error, "Canvas/Menu", "ChapterMenuGenerator.ChapterButton", "term Short"))
        << Listing(report);
}

// Two bubbles share one oval and differ in the text and the size of its rectangle. Crowded fills
// the box around the oval, so its long text reaches the corners; Roomy keeps a short text near the
// middle.
TEST(ValidateDescriptions, ReportsABubbleTextThatCrossesARoundBubblesOutline) {
    fs::path dir = FreshFolder("validate-outline") / "content";
    WriteContent(dir / "project.json", R"({"buildList": ["Start"]})");
    // An oval bubble: the corners of a text rectangle as large as the oval lie outside it.
    WriteContent(dir / "art/Round.json",
                 R"({"type": "ShapeSprite", "Size": [400, 200], "Wobble": 0, "Grain": 0,
      "Shapes": [{"Kind": "Circle", "Center": [200, 100], "Size": [390, 190], "Fill": "#ffffff",
                  "Outline": "#000000", "OutlineWidth": 4}]})");
    // Builds the JSON of one bubble: the root with its DialogueBehaviour, a Body that draws the
    // oval, and the Text inside it. textSize is pasted in as a JSON array and text between quotes
    // without escaping, so text must hold no quotes or backslashes.
    auto bubble = [](const std::string& name, const std::string& textSize, const std::string& text) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "UIRect", "SizeDelta": [400, 200]},
          {"type": "CanvasGroup"}, {"type": "DialogueBehaviour"}],
         "children": [{"name": "Body", "components": [{"type": "UIRect", "SizeDelta": [400, 200]},
                                                      {"type": "Image", "Sprite": "art/Round.json"}],
           "children": [{"name": "Text", "components": [
             {"type": "UIRect", "AnchorMin": [0.5, 0.5], "AnchorMax": [0.5, 0.5], "SizeDelta": )" +
               textSize + R"(},
             {"type": "RichText", "FontSize": 28, "Alignment": "MiddleCenter", "Text": ")" +
               text + R"("}]}]}]})";
    };
    // The oval's half axes are 195 and 95. A corner of Roomy's rectangle is 120 across and 40 down
    // from the centre: (120/195)² + (40/95)² is about 0.56, below 1 and so inside. For Crowded's
    // corner, 195 and 95, the sum is 2, well outside.
    WriteContent(
        dir / "scenes/Start.json",
        R"({"objects": [{"name": "Canvas", "components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [)" +
            bubble("Crowded", "[390, 190]",
                   "Every line of this thought runs right to the edge of the box, corners and all, well past "
                   "the round") +
            ", " + bubble("Roomy", "[240, 80]", "Hello there") + "]}]}");
    const ValidationReport report = ValidateContent(dir.string());
    // The problem is placed at the bubble, and the field says which child and component hold the
    // text.
    EXPECT_TRUE(Reports(report, Problem::Level::Error, "Canvas/Crowded", "Text.RichText",
                        "the text crosses its bubble's outline: "))
        << Listing(report);
    EXPECT_FALSE(Reports(report, Problem::Level::Error, "Canvas/Roomy", "", "")) << Listing(report);
}

// Each chapter stands for one case: One is in both the build list and the scene data, Two only in
// the build list, and the subchapter Three in neither.
TEST(ValidateDescriptions, ReportsAChapterOfTheMenuThatTheSceneDataLeavesOut) {
    fs::path dir = FreshFolder("validate-chapters") / "content";
    WriteContent(dir / "project.json", R"({"buildList": ["Menu", "One", "Two"]})");
    WriteContent(dir / "scenes/Menu.json",
                 R"({"objects": [{"name": "M", "components": [{"type": "ChapterMenuGenerator",
      "ChapterMenu": "assets/Menu.json"}]}]})");
    WriteContent(dir / "scenes/One.json", R"({"objects": []})");
    WriteContent(dir / "scenes/Two.json", R"({"objects": []})");
    WriteContent(dir / "assets/Menu.json",
                 R"({"type": "ChapterMenu", "Chapters": [{"Name": "", "Scene": "One"},
      {"Name": "", "Scene": "Two", "SubChapters": [{"Name": "", "Scene": "Three"}]}]})");
    WriteContent(dir / "assets/Data.json",
                 R"({"type": "SceneData", "GameplayScenes": ["One"], "MainMenu": "Menu"})");
    const ValidationReport report = ValidateContent(dir.string());
    // Chapters are counted from 0, so Chapters[1] is Two. It has a scene file and a place in the
    // build list, which leaves the scene data as the only thing it lacks.
    EXPECT_TRUE(Reports(report, Problem::Level::Error, "", "ChapterMenu.Chapters[1].Scene",
                        "chapter Two is in the chapter menu, but not in the scene data"))
        << Listing(report);
    // Subchapters are checked as well, with both indexes in the field path.
    EXPECT_TRUE(Reports(report, Problem::Level::Error, "", "ChapterMenu.Chapters[1].SubChapters[0].Scene",
                        "no scene Three in the build list"))
        << Listing(report);
    EXPECT_FALSE(Reports(report, Problem::Level::Error, "", "ChapterMenu.Chapters[0].Scene", ""))
        << Listing(report);
}

} // namespace
} // namespace pw::e2e
