/*
 * Compiles chapter scripts with CompileComicScript and checks what comes back: the scene as a JSON
 * value, the terms, the place where each piece was written, and the problems found. Most tests
 * start from the TwoPanels script and either replace a few words in it or keep its head and swap
 * the story through Before. Expected lines and columns count within that text, so adding or
 * removing a line in TwoPanels shifts them. Each compile is also given the project's content
 * folder, and the tests rely on names such as the Splash template being found there.
 */
#include "game/script/ComicScript.h"

#include <gtest/gtest.h>

#include <functional>

namespace pw::game {
namespace {

const std::string Content = std::string(PW_SOURCE_DIR) + "/content";

// A short chapter: two panels, one bubble, a choice and a story of three states.
const char* const TwoPanels = R"(chapter Short
  after: Chapter1
  title: Short_Title
sounds: sfx_pop 0.7
cast
  Girl: talks GirlTalk
panel room: panel_bedroom
  art Girl girl at -4 -1.6 order 2 scale 1.1
  object Cup at 3 -1.8 #cup
    sprite cup 3
    BoxCollider2D Size [1.4, 1.4], IsTrigger false
    TriggerEventHandler _triggerTag Player
      TriggerEnterEvent: call #strip StateMachine.SendEvent In
      TriggerEnterEvent: call #sfx SceneSFX.SendSFX sfx_pop
panel park: panel_park
strip: room, room, park
bubble hi: Girl says Short_Hi at -250 330 size 600 220
choice pick at 0 -330
  Short_A -> A
  Short_B -> B
terms
  Short_Hi: Hello | Bonjour
state Start
  lock
  show hi
  arrive at 1: At1
  on At1: Next
state Next
  sound sfx_pop
  wait 1.5
  then End
state End
  next chapter
)";

// Searches depth first, an object before its children, and returns the first one with the name, or
// null. The pointer leads into the value passed in, so it is good only as long as that scene lives
// and is not changed.
const Value* FindObject(const Value& objects, const std::string& name) {
    for (const Value& o : objects) {
        if (o.value("name", "") == name) {
            return &o;
        }
        // Objects without children have no such key, so its presence is tested before it is read.
        if (o.contains("children")) {
            if (const Value* found = FindObject(o["children"], name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Components, states and actions are read by index here, so the order in which the compiler puts
// them out is part of what this test fixes. A new component placed before an existing one on the
// strip, for example, breaks the lookups below.
TEST(ComicScript, AShortChapterBecomesTheScenesObjectsItsLinesDescribe) {
    ComicScriptResult result = CompileComicScript(TwoPanels, "Short", "scenes/Short.comic", Content);
    // Checked first because a script with problems yields a null scene, which has nothing to look
    // into.
    ASSERT_TRUE(result.Problems.empty()) << FormatProblems(result, "scenes/Short.comic");
    const Value& objects = result.Scene["objects"];
    EXPECT_EQ(result.Scene["chapter"]["after"], "Chapter1");
    EXPECT_EQ(result.Scene["chapter"]["title"], "Short_Title");

    // The strip's steps show the panels named, in order.
    const Value* strip = FindObject(objects, "Strip");
    ASSERT_NE(strip, nullptr);
    const Value& steps = (*strip)["components"][0]["Steps"];
    // The line "strip: room, room, park" names a panel twice, and each mention is a step of its
    // own.
    ASSERT_EQ(steps.size(), 3u);
    // Panels get ids in the order they are declared: room is #p0 and park is #p1, so the second
    // mention of room points at #p0 again.
    EXPECT_EQ(steps[1]["Panel"], "#p0");
    EXPECT_EQ(steps[2]["Panel"], "#p1");

    // The story: states in order, the first one starts, lines became actions and transitions.
    const Value& machine = (*strip)["components"][2];
    EXPECT_EQ(machine["Name"], "Short");
    EXPECT_EQ(machine["StartState"], "Start");
    const Value& start = machine["States"][0];
    // The lines of Start in order: "lock" becomes DisableNavigation, "show hi" a ScaleIn call on
    // the bubble, and "arrive at 1: At1" an action that sends At1. The "on At1: Next" line is no
    // action; it goes into the state's transitions.
    EXPECT_EQ(start["Actions"][0]["type"], "DisableNavigation");
    EXPECT_EQ(start["Actions"][1]["Target"], "#hi");
    EXPECT_EQ(start["Actions"][1]["Method"], "ScaleIn");
    EXPECT_EQ(start["Actions"][2]["machineEvent"], "At1");
    EXPECT_EQ(start["Transitions"][0], (Value{{"Event", "At1"}, {"To", "Next"}}));
    // "then End" has no event of its own; it becomes a transition on FINISHED.
    EXPECT_EQ(machine["States"][1]["Transitions"][0]["Event"], "FINISHED");
    EXPECT_EQ(machine["States"][2]["Actions"][0]["Type"], "GameManager");

    // Objects: options, the sprite short form, fields on the component's line and below it.
    const Value* cup = FindObject(objects, "Cup");
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ((*cup)["id"], "cup");
    // The script gives x and y only; z is filled in as 0.
    EXPECT_EQ((*cup)["position"], (Value{3, -1.8, 0}));
    EXPECT_EQ((*cup)["components"][0]["Sprite"], "art/cup.json");
    EXPECT_EQ((*cup)["components"][1]["Size"], (Value{1.4, 1.4}));
    EXPECT_EQ((*cup)["components"][1]["IsTrigger"], false);
    const Value& calls = (*cup)["components"][2]["TriggerEnterEvent"];
    // The two lines that start with TriggerEnterEvent are gathered into one list instead of the
    // second replacing the first.
    ASSERT_EQ(calls.size(), 2u);
    // The line "call #strip StateMachine.SendEvent In" is taken apart into target, type, method
    // and a list of arguments.
    EXPECT_EQ(
        calls[0],
        (Value{{"target", "#strip"}, {"type", "StateMachine"}, {"method", "SendEvent"}, {"args", {"In"}}}));
    EXPECT_EQ(FindObject(objects, "Girl")->at("scale"), 1.1);

    // The bubble speaks with the character's voice; the choice's buttons send their events.
    const Value* bubble = FindObject(objects, "hi");
    ASSERT_NE(bubble, nullptr);
    // The voice is not written on the bubble's line: it comes from "Girl: talks GirlTalk" in the
    // cast.
    EXPECT_EQ((*bubble)["components"][2]["audioType"], "GirlTalk");
    // A bubble starts hidden, and the story's "show hi" brings it in.
    EXPECT_EQ((*bubble)["active"], false);
    // Options are numbered from 0, so pick1 is the second one, "Short_B -> B".
    const Value* option = FindObject(objects, "pick1");
    ASSERT_NE(option, nullptr);
    EXPECT_EQ((*option)["components"][3]["ClickAction"][0]["args"][0], "B");

    // Where each piece was written, for the problems validate finds in the scene.
    const std::map<std::string, std::pair<int, int>> places = {
        {"Bubbles/hi", {17, 1}},
        {"Bubbles/hi/Body/Text", {17, 22}},
        {"Content/Content0/Cup", {9, 3}},
        {"Content/Content0/Cup:BoxCollider2D", {11, 5}},
        {"Panels/Panel1", {15, 1}},
        {"Bubbles/pick/pick1", {20, 3}},
        {"Strip:StateMachine.Next", {28, 1}},
        {"Strip:StateMachine.Start.on At1", {27, 3}},
        {"Strip:StateMachine.Start.ArriveAtStep", {26, 3}},
    };
    // A key is the object's path in the scene, optionally followed by a colon and a component
    // type, and for the state machine by a state and one of its lines. The place is line and
    // column, both counted from 1. The bubble's text, for example, is at 17, 22, because Short_Hi
    // starts at the 22nd character of "bubble hi: Girl says Short_Hi".
    for (const auto& [key, place] : places) {
        auto at = result.Where.find(key);
        ASSERT_NE(at, result.Where.end()) << key;
        EXPECT_EQ(at->second, place) << key;
    }
    // The places belong in Where alone; no "@line" mark may be left anywhere in the scene itself.
    EXPECT_EQ(result.Scene.dump().find("@line"), std::string::npos);

    // "Short_Hi: Hello | Bonjour" becomes one row: the key first, then the texts between the bars.
    ASSERT_EQ(result.Terms.size(), 1u);
    EXPECT_EQ(result.Terms[0], (std::vector<std::string>{"Short_Hi", "Hello", "Bonjour"}));
}

// Each row damages one line of TwoPanels and expects a problem at that line. No replacement
// contains a line break, so the line numbers are those of the undamaged script.
TEST(ComicScript, ProblemsNameTheLineAndColumnWithTheNearestName) {
    struct Case {
        const char* Name;
        std::string Replace;
        std::string With;
        int Line;
        const char* Message;
    };
    // Replace must be text whose first occurrence in TwoPanels is the line meant, since only that
    // occurrence is changed. The leading spaces in rows such as "  lock" belong to the match and
    // keep the indentation as it was.
    const std::vector<Case> cases = {
        {"character", "bubble hi: Girl", "bubble hi: Gril", 17,
         "no character \"Gril\" in the cast (did you mean \"Girl\"?)"},
        {"picture", "panel park: panel_park", "panel park: panel_prak", 15, "(did you mean \"panel_park\"?)"},
        {"state", "then End", "then Edn", 31, "no state \"Edn\" (did you mean \"End\"?)"},
        {"bubble", "  show hi", "  show ih", 25, "no bubble \"ih\""},
        {"statement", "strip: room", "stirp: room", 16,
         "\"stirp\" does not start a part of a chapter (did you mean \"strip\"?)"},
        {"action", "  lock", "  lcok", 24, "\"lcok\" is not something a state does (did you mean \"lock\"?)"},
        {"panel", "strip: room, room, park", "strip: room, room, prak", 16,
         "no panel \"prak\" (did you mean \"park\"?)"},
        {"sound", "  sound sfx_pop", "  sound sfx_pip", 29, "\"sfx_pip\" is not one of the chapter's sounds"},
        {"name", "chapter Short", "chapter Other", 1, "the file's name is the chapter's"},
        {"number", "wait 1.5", "wait soon", 30, "\"soon\" is not a number"},
        {"value", "Size [1.4, 1.4], IsTrigger", "Size [1.4, 1.4, IsTrigger", 11, "is not a value"},
        // A line whose action could not be made leaves no action behind it to trip over.
        {"call", "  sound sfx_pop", "  call #sfx", 29, "call takes a target and Type.Method"},
        {"template", "object Cup at", "object Cup from Splsh at", 9,
         "no template \"Splsh\" in templates/ (did you mean \"Splash\"?)"},
    };
    for (const Case& c : cases) {
        std::string text = TwoPanels;
        const std::size_t at = text.find(c.Replace);
        // Stops a row that no longer matches after an edit of TwoPanels; replacing at npos would
        // throw.
        ASSERT_NE(at, std::string::npos) << c.Name;
        text.replace(at, c.Replace.size(), c.With);
        ComicScriptResult result = CompileComicScript(text, "Short", "scenes/Short.comic", Content);
        const std::string said = FormatProblems(result, "scenes/Short.comic");
        // One problem is enough to withhold the whole scene, so a caller never gets a half-built
        // one.
        EXPECT_TRUE(result.Scene.is_null()) << c.Name;
        // Only the line is compared here; the column after the next colon is left open.
        EXPECT_NE(said.find("scenes/Short.comic:" + std::to_string(c.Line) + ":"), std::string::npos)
            << c.Name << ": " << said;
        // A row may give just part of the message, such as "is not a value".
        EXPECT_NE(said.find(c.Message), std::string::npos) << c.Name << ": " << said;
    }
}

// The chapter of TwoPanels up to its story, for scripts that say the same story two ways.
std::string Before(const std::string& story) {
    const std::string text = TwoPanels;
    // The cut falls right before "state Start" and keeps the line break ahead of it, so the given
    // story begins on a line of its own.
    return text.substr(0, text.find("state Start")) + story;
}

// Each short way of saying a thing makes the same scene as the lines it stands for.
TEST(ComicScript, TheShortWordsMakeTheSameSceneAsTheLinesTheyStandFor) {
    // Short and Long hold only the story part; Before puts the same head in front of both. In the
    // music row the source ids are built from the music's own id and a number from 1, so #tune
    // gives #tuneL1 and #tuneL2. In the choice row "join at step 2" turns into CompleteFrame 2,
    // and "path done" into activating #pathFlag and calling CheckForComplete.
    struct Case {
        const char* Name;
        std::string Short;
        std::string Long;
    };
    // Shared by the rows because their stories lead to End, and a transition to a state that does
    // not exist is a problem.
    const std::string end = "state End\n  next chapter\n";
    const std::vector<Case> cases = {
        {"await a step", "at step 1: End\n" + end,
         "state Await1\n  unlock\n  arrive at 1: At1\n  on At1: End\n" + end},
        {"await a step with a way back",
         "state Start: show hi\nat step 2 as Wait: End, back at step 0: Start\n" + end,
         "state Start\n  show hi\nstate Wait\n  unlock\n  arrive at 2: At2\n  arrive at 0: Start direction "
         "BackwardOnly\n  on At2: End\n  on Start: Start\n" +
             end},
        {"a state on one line", "state Start: lock; show hi; wait 1.5; on Go: End; then End\n" + end,
         "state Start\n  lock\n  show hi\n  wait 1.5\n  on Go: End\n  then End\n" + end},
        {"layered music",
         "music layered #tune: mus_a, mus_b\n  at step 0: 1 0\n  at step 2: 0.5 1, low pass 900\n"
         "state Start: start music; then End\n" +
             end,
         R"(objects after strip
  object LayeredMusic #tune
    AudioLayeredMusic sources ["#tuneL1", "#tuneL2"], group mixers/Game.json#Music, lowPassRef musicLowPass
      layers: ["sounds/mus_a.json", "sounds/mus_b.json"]
      layerEvents: [{"triggerStep": 0, "layerVolumes": [1, 0]}, {"triggerStep": 2, "layerVolumes": [0.5, 1], "LpfCutoff": 900}]
    object Layer1 #tuneL1
      AudioSource Clip sounds/mus_a.json, Loop true, PlayOnCreate false, OutputGroup "mixers/Game.json#Sync 1"
    object Layer2 #tuneL2
      AudioSource Clip sounds/mus_b.json, Loop true, PlayOnCreate false, OutputGroup "mixers/Game.json#Sync 2"
state Start
  call #tune AudioLayeredMusic.PlaySynced
  then End
)" + end},
        {"a choice through steps",
         "choice paths in park at 0 -330 font 40, join at step 2\n  Left: Short_A -> step 1\n  Right: "
         "Short_B -> "
         "step 2\nstate Start: activate #paths; path done; on EndGameExternal: End\n" +
             end,
         R"(ui in park
  object Paths #paths inactive
    rect 0 0 1920 1080
    FocusNavigator FrameSprite art/ui_focus.json, FrameColor #ffffff, Padding 8
    object Left #Left
      rect -450 -330 400 120
      Image Sprite art/bubble_choice.json
      BoxCollider Size [400, 120, 1]
      UIKitButton
        ClickAction: call #multiPath MultiPathController.MoveToFrame 1
      ButtonCursorAnimation ButtonRef #Left
      object Text
        rect 0 0 360 100
        RichText FontSize 40, Color #2b2118, Alignment MiddleCenter, RaycastTarget false
        LocalizedText Term Short_A
    object Right #Right
      rect 450 -330 400 120
      Image Sprite art/bubble_choice.json
      BoxCollider Size [400, 120, 1]
      UIKitButton
        ClickAction: call #multiPath MultiPathController.MoveToFrame 2
      ButtonCursorAnimation ButtonRef #Right
      object Text
        rect 0 0 360 100
        RichText FontSize 40, Color #2b2118, Alignment MiddleCenter, RaycastTarget false
        LocalizedText Term Short_B
objects after sound
  object MultiPath #multiPath
    MultiPathController Navigator #nav, CompleteFlagObjects ["#pathFlag"], CompleteFrame 2, CompleteStateMachine #strip, _defaultTransitionSpeed 4
      OptionColliders: [{"object": "#Left", "type": "BoxCollider"}, {"object": "#Right", "type": "BoxCollider"}]
    object PathFlag #pathFlag inactive
state Start
  activate #paths
  activate #pathFlag
  call #multiPath MultiPathController.CheckForComplete
  on EndGameExternal: End
)" + end},
    };
    for (const Case& c : cases) {
        ComicScriptResult made = CompileComicScript(Before(c.Short), "Short", "scenes/Short.comic", Content);
        ComicScriptResult meant = CompileComicScript(Before(c.Long), "Short", "scenes/Short.comic", Content);
        // Both sides must compile first: two failed scripts would both give a null scene and
        // compare as equal.
        ASSERT_TRUE(made.Problems.empty()) << c.Name << ": " << FormatProblems(made, "scenes/Short.comic");
        ASSERT_TRUE(meant.Problems.empty()) << c.Name << ": " << FormatProblems(meant, "scenes/Short.comic");
        // Objects the long form names without components have an empty list in the short one.
        auto plain = [](Value scene) {
            // A std::function, because a lambda held in an auto variable cannot call itself by
            // name.
            std::function<void(Value&)> fill = [&](Value& o) {
                // The list is added before the loop below starts, so the object does not gain a
                // key while its items are being visited.
                if (o.is_object() && o.contains("name") && !o.contains("components")) {
                    o["components"] = Value::array();
                }
                for (auto& [key, v] : o.items()) {
                    // Only objects and arrays can hold further objects; numbers, strings and the
                    // like end the descent.
                    if (v.is_structured()) {
                        fill(v);
                    }
                }
            };
            fill(scene);
            // The scene came in by value, so this is a filled-in copy and the compiled result
            // keeps its form.
            return scene;
        };
        // Only the scenes are compared. The places in Where differ by nature, since the long form
        // has more lines.
        EXPECT_EQ(plain(made.Scene), plain(meant.Scene)) << c.Name;
    }
}

TEST(ComicScript, TheShortWordsNameWhatIsWrongAtTheirLines) {
    // Column counts from 1 and points at the statement, not at the start of its line. In "state
    // Start: lock; start music" the second action begins at character 20, so that is where its
    // problem is reported.
    struct Case {
        const char* Name;
        std::string Story;
        int Line;
        int Column;
        const char* Message;
    };
    // TwoPanels' story starts at line 23.
    const std::vector<Case> cases = {
        {"music to start", "state Start: lock; start music\n", 23, 20,
         "write \"music layered #ID: ...\" first"},
        {"step", "at step one: Start\n", 23, 1, "\"one\" is not a number"},
        {"way back", "at step 1: Start, back to 0: Start\n", 23, 19, "this reads \"at step N: STATE\""},
        {"a state of the one-line form", "state Start: lock; then Ned\nstate End: next chapter\n", 23, 20,
         "no state \"Ned\" (did you mean \"End\"?)"},
        {"path", "state Start: path done\n", 23, 14, "path done ends a path of a choice through steps"},
        {"join", "choice c at 0 0\n  A: Short_A -> step 1\nstate Start: lock\n", 23, 1,
         "where its paths join"},
        {"volumes", "music layered #m: a, b\n  at step 0: 1\nstate Start: lock\n", 24, 3, "give 2 volumes"},
    };
    for (const Case& c : cases) {
        ComicScriptResult result =
            CompileComicScript(Before(c.Story), "Short", "scenes/Short.comic", Content);
        const std::string said = FormatProblems(result, "scenes/Short.comic");
        // The closing colon and space make the match exact: column 1 cannot be mistaken for the
        // start of 19.
        const std::string place =
            "scenes/Short.comic:" + std::to_string(c.Line) + ":" + std::to_string(c.Column) + ": ";
        const std::size_t at = said.find(place);
        ASSERT_NE(at, std::string::npos) << c.Name << ": " << said;
        // The search begins at the place found, so a message that stands only before it does not
        // count.
        EXPECT_NE(said.find(c.Message, at), std::string::npos) << c.Name << ": " << said;
    }
}

TEST(ComicScript, AnObjectFromATemplateIsTheTemplatesWithTheLinesBelowIt) {
    std::string text = TwoPanels;
    // 13 is the length of "object Cup at"; the coordinates and the id after it stay on the line.
    text.replace(text.find("object Cup at"), 13, "object Cup from Splash at");
    ComicScriptResult result = CompileComicScript(text, "Short", "scenes/Short.comic", Content);
    ASSERT_TRUE(result.Problems.empty()) << FormatProblems(result, "scenes/Short.comic");
    const Value* cup = FindObject(result.Scene["objects"], "Cup");
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ((*cup)["template"], "templates/Splash.json");
    EXPECT_EQ((*cup)["position"], (Value{3, -1.8, 0}));
    // The three are the sprite, the BoxCollider2D and the TriggerEventHandler written below the
    // object's line. What the template itself contains is referred to by path and not copied into
    // this list.
    EXPECT_EQ((*cup)["components"].size(), 3u);
}

// 5e60 has no fractional part but lies far beyond a 64-bit integer, which ends near 9.2e18. It
// must therefore stay a floating-point number and not be turned into a whole one.
TEST(ComicScript, ANumberTooLargeForAWholeNumberStaysAsWritten) {
    std::string text = TwoPanels;
    text.replace(text.find("wait 1.5"), 8, "wait 5e60");
    ComicScriptResult result = CompileComicScript(text, "Short", "scenes/Short.comic", Content);
    ASSERT_TRUE(result.Problems.empty()) << FormatProblems(result, "scenes/Short.comic");
    const Value* strip = FindObject(result.Scene["objects"], "Strip");
    ASSERT_NE(strip, nullptr);
    // States[1] is Next, and its second action is the wait, after the sound.
    EXPECT_EQ((*strip)["components"][2]["States"][1]["Actions"][1]["Seconds"], 5e60);
}

// Ties the starting script to the compiler and the content folder: a change in either that makes a
// new chapter fail to compile shows up here.
TEST(ComicScript, TheStartingScriptOfANewChapterHasNoProblems) {
    ComicScriptResult result =
        CompileComicScript(NewChapterScript("Picnic"), "Picnic", "scenes/Picnic.comic", Content);
    EXPECT_TRUE(result.Problems.empty()) << FormatProblems(result, "scenes/Picnic.comic");
    EXPECT_EQ(result.Terms.size(), 5u);
    // The title's term is built from the chapter's name.
    EXPECT_EQ(result.Scene["chapter"]["title"], "Picnic_Title");
}

} // namespace
} // namespace pw::game
