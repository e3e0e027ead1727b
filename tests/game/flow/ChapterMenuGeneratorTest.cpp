/*
 * Runs the chapter menu from generated content: scenes, entry templates and a chapter list are
 * written to disk, then a generator fills a container with one entry per unlocked chapter.
 * Clicking an entry or the continue button sends ChapterClicked and waits; a later LoadChapter
 * event starts a delay, after which the scene loads. The tests follow this through two records,
 * the names of events sent and the log lines of events received and scenes loaded. Stored progress
 * has to be in the settings before the step that runs a component's first frame.
 */
#include "FlowContent.h"

#include "game/flow/BackUI.h"
#include "game/flow/ChapterMenuGenerator.h"
#include "game/flow/ChapterUIElement.h"
#include "game/flow/ContinueButton.h"
#include "game/flow/MenuLoader.h"
#include "game/flow/SaveLoadManager.h"
#include "platform/loc/TextTarget.h"
#include "platform/uikit/UIKitButton.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

// A text widget stand-in that the localised title writes into.
class TitleText : public Component, public LocalizedTextTarget {
    PW_TYPE(TitleText)
public:
    // Holds the last text written, to compare with what the localised component says it resolved.
    std::string Shown;
    void SetLocalizedText(const std::string& text) override { Shown = text; }
};
PW_COMPONENT(TitleText, Component)

const char* const MenuScenes[] = {"MainMenu", "S0", "C0", "C0a", "C0b", "C1", "C2", "C2a"};

// The main menu's content: scenes of the three-chapter list, entry templates (the chapter entry
// keeps its element on a child, the sub-chapter entry on its root; both carry a designer click
// action that the menu must drop) and the chapter list.
WorldOptions MenuContent(bool trace = true) {
    WorldOptions options = pw::test::TestWorld::DefaultOptions();
    options.Trace = trace; // logs "scene-loaded: NAME" for every load
    const std::string& dir = options.ContentDir;
    using pw::test::WriteFile;
    std::string list;
    for (const char* scene : MenuScenes) {
        // The comma goes before each name but the first, giving "MainMenu", "S0" and so on,
        // without a trailing one that would break the JSON.
        list += std::string(list.empty() ? "" : ", ") + "\"" + scene + "\"";
        WriteFile(dir + "/scenes/" + scene + ".json",
                  std::string(R"({"objects": [{"name": ")") + scene + "\"}]}");
    }
    WriteFile(dir + "/project.json", R"({"buildList": [)" + list + "]}");
    WriteFile(dir + "/assets/Chapters.json", test::ThreeChapterJson());
    const char* entryComponents = R"([{"type": "TitleText"}, {"type": "LocalizedText"},
        {"type": "UIKitButton", "ClickAction": [{"type": "BackUI", "method": "BackToMenu"}]}])";
    // The element refers to its label by id, across siblings. Its own button is on the Hit child
    // and has no designer action; the button with the action sits on the label.
    WriteFile(dir + "/templates/ChapterEntry.json",
              std::string(R"({"type": "Template", "object": {"name": "ChapterEntry", "children": [
                  {"name": "Label", "id": "label", "components": )") +
                  entryComponents + R"(}, {"name": "Element", "components": [
                  {"type": "ChapterUIElement", "ChapterNameText": "#label"}],
                  "children": [{"name": "Hit", "components": [{"type": "UIKitButton"}]}]}]}})");
    // The shared component list is a JSON array, so inserting at index 1, just after its opening
    // bracket, puts the chapter element first and the trailing comma joins it to the rest.
    WriteFile(
        dir + "/templates/SubEntry.json",
        std::string(R"({"type": "Template", "object": {"name": "SubEntry", "id": "root", "components": )") +
            std::string(entryComponents)
                .insert(1, R"({"type": "ChapterUIElement", "ChapterNameText": "#root"}, )") +
            "}}");
    return options;
}

class ChapterMenuTest : public ::testing::Test {
protected:
    ChapterMenuTest() : t(MenuContent()) {
        t.TheWorld.LoadProject();
        t.TheWorld.Scenes().LoadNow("MainMenu", LoadMode::Single);
        t.TheWorld.CreateObject("Back")->Add<BackUI>(); // target of the designer click action
        store = t.TheWorld.CreateObject("Progress")->Add<SaveLoadManager>();
        store->SetChapterMenu(t.TheWorld.Assets().Load<ChapterMenu>("assets/Chapters.json"));
        // Records every event name in sending order, whether or not a component reacts to it.
        t.TheWorld.Get<GameEvents>().Subscribe([this](const std::string& name) { sent.push_back(name); });
    }

    // A generator whose first frame has not run yet.
    ChapterMenuGenerator* MakeGenerator() {
        AssetDb& assets = t.TheWorld.Assets();
        container = t.TheWorld.CreateObject("Content");
        Object* object = t.TheWorld.CreateObject("Chapters");
        // The object stays inactive while its fields are filled, so the generator is not activated
        // half set up. Nothing is generated until the test steps the world or calls Generate.
        object->SetActive(false);
        auto* generator = object->Add<ChapterMenuGenerator>();
        generator->ChapterMenu = assets.Load<ChapterMenu>("assets/Chapters.json");
        generator->ContentContainer = Ref<Object>(container);
        generator->ChapterButton = assets.Load<Template>("templates/ChapterEntry.json");
        generator->SubChapterButton = assets.Load<Template>("templates/SubEntry.json");
        object->SetActive(true);
        return generator;
    }

    std::vector<ChapterUIElement*> Entries() {
        std::vector<ChapterUIElement*> out;
        for (const auto& child : container->Children()) {
            // Destroyed children stay in the container until the frame ends, so they are skipped
            // here. A child without an element gives a null entry, which EntryScenes turns into
            // "(none)".
            if (!child->IsDestroyed()) {
                out.push_back(child->GetInChildren<ChapterUIElement>(true));
            }
        }
        return out;
    }
    std::vector<std::string> EntryScenes() {
        std::vector<std::string> out;
        for (ChapterUIElement* e : Entries()) {
            out.push_back(e != nullptr ? e->SceneName() : "(none)");
        }
        return out;
    }
    // Relies on the load trace being on. The log accumulates, so this tells that a scene was
    // loaded at some time, not that it is still there.
    bool SceneLoaded(const std::string& name) { return t.Log.Has(LogLevel::Log, "scene-loaded: " + name); }
    bool Sent(const std::string& name) { return std::find(sent.begin(), sent.end(), name) != sent.end(); }
    // Counts the log lines written by waiting listeners, one per listener and event, whereas Sent
    // looks at the sending side. One event heard by two entries counts as 2.
    int Received(const std::string& name) {
        int n = 0;
        for (const auto& line : t.Log.Lines) {
            n += line.second == "Received the '" + name + "' game event." ? 1 : 0;
        }
        return n;
    }

    pw::test::TestWorld t;
    SaveLoadManager* store = nullptr;
    Object* container = nullptr;
    std::vector<std::string> sent;
};

using Scenes = std::vector<std::string>;

TEST_F(ChapterMenuTest, ShowsTheEntriesUpToTheTotalProgress) {
    struct Case {
        int Progress;
        Scenes Expected;
    };
    // Progress is an inclusive index into the flat list of chapters and sub-chapters: 3 gives the
    // four entries 0 to 3, and a value past the end gives all six. The case for 0 must come first,
    // because the first step also runs the generator's first frame, which generates again from the
    // stored total, 0 while the key is unset.
    const Case cases[] = {{0, {"C0"}},
                          {1, {"C0", "C0a"}},
                          {3, {"C0", "C0a", "C0b", "C1"}},
                          {1000000, {"C0", "C0a", "C0b", "C1", "C2", "C2a"}}};
    ChapterMenuGenerator* generator = MakeGenerator();
    for (const Case& c : cases) {
        generator->Generate(c.Progress);
        t.Step();
        EXPECT_EQ(EntryScenes(), c.Expected) << c.Progress;
    }
    // Titles are set by term; sub-chapters use their own template.
    std::vector<ChapterUIElement*> entries = Entries();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0]->ChapterNameText->GetTerm(), "chapter0");
    EXPECT_EQ(entries[5]->ChapterNameText->GetTerm(), "chapter2a");
    // The chapter entry keeps its element on a child, so the template's name is on the parent; the
    // sub-chapter entry has it on the root itself.
    EXPECT_EQ(entries[0]->GetObject().Parent()->Name(), "ChapterEntry");
    EXPECT_EQ(entries[1]->GetObject().Name(), "SubEntry");
    EXPECT_EQ(entries[5]->ChapterNameText->GetObject().Get<TitleText>()->Shown,
              entries[5]->ChapterNameText->Text());
}

TEST_F(ChapterMenuTest, FirstFrameUsesTheStoredTotalProgress) {
    // This key is the total reached and sizes the menu; the continue button reads a different one,
    // currentChapterProgress. Index 2 gives three entries.
    t.TheWorld.Settings().SetInt("chapterProgress", 2);
    MakeGenerator();
    t.Step();
    EXPECT_EQ(EntryScenes(), (Scenes{"C0", "C0a", "C0b"}));
}

TEST_F(ChapterMenuTest, GeneratingTwiceKeepsOneSetOnceTheFrameEnds) {
    ChapterMenuGenerator* generator = MakeGenerator();
    t.Step(); // first frame: progress 0, one entry
    generator->Generate(1);
    // One old entry plus two new ones. ChildCount includes children already marked destroyed,
    // which Entries leaves out.
    EXPECT_EQ(container->ChildCount(), 3u); // the old entry goes at the end of the frame
    t.Step();
    EXPECT_EQ(EntryScenes(), (Scenes{"C0", "C0a"}));
    EXPECT_EQ(container->ChildCount(), 2u);
}

TEST_F(ChapterMenuTest, ClickedEntriesWaitForLoadChapterThenLoadHalfASecondLater) {
    ChapterMenuGenerator* generator = MakeGenerator();
    t.Step();
    generator->Generate(5);
    t.Step();
    std::vector<ChapterUIElement*> entries = Entries();
    ASSERT_EQ(entries.size(), 6u);
    // On a sub-chapter entry the button shares the element's object and carries the designer
    // action, so this click is the one that shows the action is gone. The chapter entry clicked
    // next answers through its Hit child.
    entries[1]->GetObject().GetInChildren<UIKitButton>()->Click();
    entries[3]->GetObject().GetInChildren<UIKitButton>()->Click();
    EXPECT_FALSE(Sent("BackToMenu")); // the designer's click action was replaced
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "ChapterClicked"), 2);
    EXPECT_TRUE(entries[1]->IsWaiting());
    EXPECT_TRUE(entries[3]->IsWaiting());
    // Both hear the second click; the first subscribed before it.
    EXPECT_EQ(Received("ChapterClicked"), 3);
    // Waiting has no timeout; the delay does not begin until LoadChapter arrives.
    t.StepSeconds(1.0);
    EXPECT_FALSE(SceneLoaded("C0a"));

    t.TheWorld.Get<GameEvents>().Send("LoadChapter");
    EXPECT_EQ(Received("LoadChapter"), 2);
    // Waiting ends as soon as the event is heard, before the scene loads.
    EXPECT_FALSE(entries[1]->IsWaiting());
    // The two steps bracket the half second: 0.45 s is too early, 0.55 s in total is past it.
    t.StepSeconds(0.45);
    EXPECT_FALSE(SceneLoaded("C0a"));
    EXPECT_FALSE(SceneLoaded("C1"));
    t.StepSeconds(0.1);
    EXPECT_TRUE(SceneLoaded("C0a"));
    EXPECT_TRUE(SceneLoaded("C1"));
    EXPECT_EQ(t.TheWorld.Scenes().Active()->Name(), "C1"); // single loads in click order
}

TEST_F(ChapterMenuTest, MissingPiecesAreReportedAndNothingIsMade) {
    ChapterMenuGenerator* generator = MakeGenerator();
    t.Step();
    // The chapter template is still set, so the entry for C0 is made before the missing template
    // matters at C0a.
    generator->SubChapterButton = {};
    generator->Generate(3);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "ChapterMenuGenerator on Chapters: SubChapterButton is not set"));
    t.Step();
    EXPECT_EQ(EntryScenes(), Scenes{"C0"}); // the walk stops at the first sub-chapter
    generator->ContentContainer = {};
    generator->Generate(3);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "ChapterMenuGenerator on Chapters: ContentContainer is not set"));
}

class ContinueButtonTest : public ChapterMenuTest {
protected:
    Object* MakeButton() {
        Object* object = t.TheWorld.CreateObject("Continue");
        // The button and its designer call have to exist before ContinueButton is added, as it is
        // this call that the component must replace.
        object->Add<UIKitButton>()->ClickAction.Calls.push_back(
            DesignerCall{{}, "BackUI", "BackToMenu", {}, false});
        object->Add<ContinueButton>();
        return object;
    }
};

TEST_F(ContinueButtonTest, HidesOutsideTheMainMenuOrWithoutStoredProgress) {
    struct Case {
        const char* Scene;
        bool Stored;
        bool Shown;
    };
    // The stored value is 0, so the button has to ask whether the key exists: reading the number
    // could not tell fresh progress at the first chapter from none at all.
    const Case cases[] = {{"MainMenu", true, true}, {"MainMenu", false, false}, {"S0", true, false}};
    for (const Case& c : cases) {
        t.TheWorld.Scenes().LoadNow(c.Scene, LoadMode::Single);
        // Settings outlive a scene load, so the key from the case before is removed first.
        t.TheWorld.Settings().DeleteKey("currentChapterProgress");
        if (c.Stored) {
            t.TheWorld.Settings().SetInt("currentChapterProgress", 0);
        }
        Object* button = MakeButton();
        t.Step();
        EXPECT_EQ(button->ActiveSelf(), c.Shown) << c.Scene << " stored " << c.Stored;
    }
}

TEST_F(ContinueButtonTest, LoadsTheCurrentProgressSceneASecondAfterLoadChapter) {
    // Index 3 of C0, C0a, C0b, C1 is the scene C1.
    t.TheWorld.Settings().SetInt("currentChapterProgress", 3);
    Object* button = MakeButton();
    t.Step();
    button->Get<UIKitButton>()->Click();
    EXPECT_FALSE(Sent("BackToMenu"));
    EXPECT_TRUE(Sent("ChapterClicked"));
    // The opposite order to the chapter entries, which hear their own click. A listener here that
    // subscribed first would make this 1.
    EXPECT_EQ(Received("ChapterClicked"), 0); // it subscribes after sending
    t.TheWorld.Get<GameEvents>().Send("LoadChapter");
    EXPECT_EQ(Received("LoadChapter"), 1);
    // The continue button waits a full second, twice as long as an entry: 0.9 s is too early, 1.1
    // s is past it.
    t.StepSeconds(0.9);
    EXPECT_FALSE(SceneLoaded("C1"));
    t.StepSeconds(0.2);
    EXPECT_TRUE(SceneLoaded("C1"));
}

TEST_F(ContinueButtonTest, ProgressOutsideTheChapterListLeadsToTheMainMenu) {
    // The six entries have indices 0 to 5, so 6 is the first value outside the list.
    t.TheWorld.Settings().SetInt("currentChapterProgress", 6);
    Object* button = MakeButton();
    t.Step();
    // Called directly, without a click on the button, yet it waits for LoadChapter and the delay
    // in the same way.
    button->Get<ContinueButton>()->GoToScene();
    t.TheWorld.Get<GameEvents>().Send("LoadChapter");
    t.StepSeconds(1.1);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "Index does not exist in chapter data"));
    EXPECT_TRUE(SceneLoaded("MainMenu"));
}

TEST_F(ChapterMenuTest, MenuLoaderBringsTheMenuInBesideTheScene) {
    t.TheWorld.Scenes().LoadNow("S0", LoadMode::Single);
    Object* object = t.TheWorld.CreateObject("Loader");
    // Inactive until Menu is set, so the loader does not start without a scene to load.
    object->SetActive(false);
    object->Add<MenuLoader>()->Menu = test::SceneRef("MainMenu");
    object->SetActive(true);
    t.Step();
    EXPECT_NE(t.TheWorld.Scenes().Find("MainMenu"), nullptr);
    // The menu is added next to S0, which stays loaded and remains the active scene.
    EXPECT_EQ(t.TheWorld.Scenes().Active()->Name(), "S0");
}

TEST_F(ChapterMenuTest, BackUISendsBackToMenu) {
    t.TheWorld.CreateObject("Back")->Add<BackUI>()->BackToMenu();
    // Compares the whole record, so a second event, or one sent while the fixture was built, would
    // fail too.
    EXPECT_EQ(sent, std::vector<std::string>{"BackToMenu"});
}

} // namespace
} // namespace pw::game
