/*
 * Drives a GameManager through scene switches in a small content world and checks what shows from
 * outside: events sent, scenes loaded, scene index, pending load, stored progress and log. The
 * usual order is to load a start scene, make the manager, step one frame for its first-frame work,
 * then request a switch and step until an end event arrives. Index and event record change inside
 * the calls themselves, while scenes come and go over later frames, so the point at which a test
 * steps matters. The parameterized tests at the end cover the legacy scheme, which has its own
 * scene list and preloads on a timer.
 */
#include "FlowContent.h"
#include "FlowWorld.h"

#include "game/flow/SaveLoadManager.h"
#include "platform/uikit/MenuGraph.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

// Stand-ins for managers of packages the flow does not link; the game manager finds them by name.
class FakeAudioManager : public Component {
    PW_TYPE(FakeAudioManager)
public:
    // Counts resets, so that a repeated call shows up as well as a missing one.
    int InitCalls = 0;
    // Init is described under its string name because callers that do not link this class can
    // reach it only through the type system.
    static void Describe(TypeBuilder<FakeAudioManager>& t) { t.Method("Init", &FakeAudioManager::Init); }
    void Init() { ++InitCalls; }
};
// The registered name, not the C++ class name, is what lookups and template data match.
PW_REGISTER_NAMED(FakeAudioManager, "AudioManager", TypeKind::Component, Component)

class FakeCursorManager : public Component {
    PW_TYPE(FakeCursorManager)
};
PW_REGISTER_NAMED(FakeCursorManager, "CursorManager", TypeKind::Component, Component)

using Events = std::vector<std::string>;

// Gives each test its own world; gtest builds a new fixture per test, so no manager, setting or
// log entry carries over.
class GameManagerTest : public ::testing::Test {
protected:
    // Calls LoadNextScene and steps until the switch has settled (old scene unloaded).
    void Switch(GameManager* manager) {
        // A DoneLoading left over from an earlier switch would satisfy the wait below before the
        // new switch has done anything.
        f.Received.clear();
        manager->LoadNextScene();
        // Either event ends a switch: the last catalogue scene finishes with BackToMenu, the
        // others with DoneLoading. A failed assertion returns from this helper only, so the
        // calling test runs on after a timeout.
        ASSERT_TRUE(f.StepUntil([&] { return f.Sent("DoneLoading") || f.Sent("BackToMenu"); }));
        f.t.Step(2);
    }
    // Returns -1 for a key that was not written, because 0 is a valid progress value.
    int Stored(const char* key) { return f.W().Settings().GetInt(key, -1); }
    test::FlowWorld f;
};

// Plays S0, S1, S2, S3 and back to the menu with one manager, checking after each switch which
// scene is held ready for the next one.
TEST_F(GameManagerTest, PlaysTheCatalogueWithTheNextScenePreloadedAndEndsInTheMenu) {
    f.LoadNow("S0");
    auto* audio = f.Make("Audio")->Add<FakeAudioManager>();
    // Without this mark the single-mode loads would remove the component together with S0, and the
    // Init count at the end could not be read.
    f.W().Scenes().MarkSurvive(&audio->GetObject());
    GameManager* manager = f.MakeManager();
    f.t.Step();
    ASSERT_NE(SaveLoadManager::Instance(), nullptr);
    EXPECT_EQ(manager->CurrentSceneIndex(), 0);
    EXPECT_EQ(manager->PendingLoad(), nullptr); // nothing is preloaded before the first request

    Object* leaving = f.W().FindObject("S0");
    manager->LoadNextScene();
    // The announcement is sent inside the call, before any frame has been stepped.
    EXPECT_EQ(f.Received, Events{"IsLoading"});
    EXPECT_FALSE(leaving->ActiveSelf()); // the old scene goes dark at once
    ASSERT_TRUE(f.StepUntil([&] { return f.Sent("DoneLoading"); }));
    f.t.Step(2);
    EXPECT_EQ(f.ActiveScene(), "S1");
    EXPECT_FALSE(f.IsLoaded("S0"));
    EXPECT_EQ(manager->CurrentSceneIndex(), 1);
    ASSERT_NE(manager->PendingLoad(), nullptr);
    EXPECT_EQ(manager->PendingLoad()->SceneName(), "S2");
    EXPECT_FALSE(f.IsLoaded("S2"));                                  // held back until the next switch
    EXPECT_FALSE(f.W().Settings().HasKey("currentChapterProgress")); // S1 starts no chapter

    // One row per switch: the scene entered, the overall and the current progress stored
    // afterwards, and the scene then preloaded, null where the catalogue has no further entry.
    struct Expected {
        const char* Scene;
        int Total;
        int Current;
        const char* Preloaded;
    };
    // Progress follows the chapter list, not the catalogue index: S2 is catalogue entry 2 but
    // progress 1, as a sub-chapter of S0, and S3 is entry 3 but progress 2.
    const Expected steps[] = {{"S2", 1, 1, "S3"}, {"S3", 2, 2, nullptr}};
    for (const Expected& e : steps) {
        Switch(manager);
        // The record starts empty for each switch, so this also rules out extra or repeated
        // events.
        EXPECT_EQ(f.Received, (Events{"IsLoading", "DoneLoading"})) << e.Scene;
        EXPECT_EQ(f.ActiveScene(), e.Scene);
        EXPECT_EQ(f.W().Scenes().Loaded().size(), 2u) << e.Scene; // the scene and the survivors
        EXPECT_EQ(Stored("chapterProgress"), e.Total) << e.Scene;
        EXPECT_EQ(Stored("currentChapterProgress"), e.Current) << e.Scene;
        if (e.Preloaded != nullptr) {
            ASSERT_NE(manager->PendingLoad(), nullptr);
            EXPECT_EQ(manager->PendingLoad()->SceneName(), e.Preloaded);
        } else {
            EXPECT_EQ(manager->PendingLoad(), nullptr);
        }
    }

    // The last catalogue scene leads back to the menu.
    Switch(manager);
    EXPECT_EQ(f.Received, (Events{"IsLoading", "BackToMenu"}));
    // The event announces the return; the menu scene itself may become active some frames later,
    // hence a second wait.
    ASSERT_TRUE(f.StepUntil([&] { return f.ActiveScene() == "MainMenu"; }));
    EXPECT_FALSE(f.IsLoaded("S3"));
    EXPECT_EQ(manager->CurrentSceneIndex(), 0);
    EXPECT_EQ(Stored("currentChapterProgress"), 2); // returning to the menu saves nothing
    EXPECT_EQ(audio->InitCalls, 1);
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(f.t.Log.Count(LogLevel::Error), 0);
}

// Leaves for the menu while S2 is held back for the next switch, which must be cancelled and not
// let in.
TEST_F(GameManagerTest, BackToMenuDropsThePendingLoadAndLoadsOnlyTheMenu) {
    f.LoadNow("S0");
    GameManager* manager = f.MakeManager();
    f.t.Step();
    Switch(manager);
    // Shared ownership keeps the load readable after the manager has dropped it, so its cancelled
    // state can be checked below.
    std::shared_ptr<SceneLoad> pending = manager->PendingLoad();
    ASSERT_NE(pending, nullptr);
    ASSERT_FALSE(pending->IsDone());

    f.Events().Send("BackToMenu");
    // The index is reset while the event is being handled, ahead of the menu scene.
    EXPECT_EQ(manager->CurrentSceneIndex(), 0);
    // The held-back next scene never comes in on the way out, not even for a frame.
    bool nextSceneSeen = false;
    // The condition doubles as a per-frame probe: a check made after the wait would miss a scene
    // that came in and was unloaded again.
    ASSERT_TRUE(f.StepUntil([&] {
        nextSceneSeen = nextSceneSeen || f.IsLoaded("S2");
        return f.ActiveScene() == "MainMenu";
    }));
    f.t.Step(3);
    EXPECT_FALSE(nextSceneSeen || f.IsLoaded("S2"));
    EXPECT_TRUE(pending->IsCancelled());
    EXPECT_EQ(manager->PendingLoad(), nullptr);
    EXPECT_FALSE(f.IsLoaded("S1"));
}

TEST_F(GameManagerTest, BackToMenuWithoutPendingLoadLoadsTheMenuAtOnce) {
    f.LoadNow("S2");
    GameManager* manager = f.MakeManager();
    // No frame has been stepped yet, so the index must come from the active scene while the
    // manager is being made.
    EXPECT_EQ(manager->CurrentSceneIndex(), 2);
    f.Events().Send("BackToMenu");
    EXPECT_EQ(manager->CurrentSceneIndex(), 0);
    // With no held load to cancel first, a single frame is enough to bring the menu in.
    f.t.Step();
    EXPECT_EQ(f.ActiveScene(), "MainMenu");
    EXPECT_EQ(manager->CurrentSceneIndex(), 0);
}

TEST_F(GameManagerTest, StartSceneSetsTheIndex) {
    struct Case {
        const char* Scene;
        int Index;
        bool Error;
    };
    // S2 is catalogue entry 2. The main menu is no entry but is known to the catalogue, so it
    // gives 0 without a complaint. Boot is in the build list only, so it falls back to 0 and is
    // reported.
    const Case cases[] = {{"S2", 2, false}, {"MainMenu", 0, false}, {"Boot", 0, true}};
    for (const Case& c : cases) {
        // A separate world per case keeps the previous manager and its log entries out of the next
        // check.
        test::FlowWorld world;
        world.LoadNow(c.Scene);
        GameManager* manager = world.MakeManager();
        EXPECT_EQ(manager->CurrentSceneIndex(), c.Index) << c.Scene;
        EXPECT_EQ(world.t.Log.Has(LogLevel::Error,
                                  "The current scene has not been added to SceneData. This means "
                                  "transition between scenes will not work."),
                  c.Error)
            << c.Scene;
        EXPECT_EQ(world.W().GetTime().TargetFrameRate, 60);
    }
}

TEST_F(GameManagerTest, ChapterLoadedResynchronisesTheIndexWithTheActiveScene) {
    f.LoadNow("MainMenu");
    GameManager* manager = f.MakeManager();
    f.W().Scenes().Load("S3");
    f.t.Step();
    // Loading a scene directly does not move the index; the event does, from 0 to 3.
    EXPECT_EQ(manager->CurrentSceneIndex(), 0);
    f.Events().Send("ChapterLoaded");
    EXPECT_EQ(manager->CurrentSceneIndex(), 3);
    Switch(manager);
    EXPECT_TRUE(f.Sent("BackToMenu")); // S3 is the last scene
}

// Requests are dropped, not queued, while a switch is running.
TEST_F(GameManagerTest, SecondRequestDuringASwitchIsIgnored) {
    f.LoadNow("S0");
    GameManager* manager = f.MakeManager();
    f.t.Step();
    manager->LoadNextScene();
    manager->LoadNextScene();
    EXPECT_TRUE(f.t.Log.Has(LogLevel::Warning,
                            "GameManager: LoadNextScene ignored, a scene switch is already under way"));
    ASSERT_TRUE(f.StepUntil([&] { return f.Sent("DoneLoading"); }));
    // Ten more frames give a second switch, had one been queued, time to add events or move the
    // index on to 2.
    f.t.Step(10);
    EXPECT_EQ(f.Received, (Events{"IsLoading", "DoneLoading"}));
    EXPECT_EQ(manager->CurrentSceneIndex(), 1);
    EXPECT_EQ(f.ActiveScene(), "S1");
}

TEST_F(GameManagerTest, DebugJumpDuringASwitchEndsTheSwitch) {
    f.LoadNow("S0");
    GameManager* manager = f.MakeManager();
    f.t.Step();
    manager->LoadNextScene();
    // No frame has passed since the request, so the jump below lands in the middle of the switch
    // from S0 to S1.
    ASSERT_TRUE(manager->IsSwitching());
    // What the debug scene menu does: re-point the manager, then load the picked scene.
    manager->LoadNextSceneFromDebug("S2");
    f.W().Scenes().Load("S2");
    ASSERT_TRUE(f.StepUntil([&] { return f.ActiveScene() == "S2"; }));
    // Extra frames would expose an abandoned switch that still ran on and changed the scene or the
    // index.
    f.t.Step(5);
    EXPECT_FALSE(manager->IsSwitching());
    EXPECT_EQ(manager->CurrentSceneIndex(), 2);

    // Later requests are served, and switch from the scene jumped to.
    Switch(manager);
    EXPECT_FALSE(f.t.Log.Has(LogLevel::Warning,
                             "GameManager: LoadNextScene ignored, a scene switch is already under way"));
    EXPECT_EQ(f.ActiveScene(), "S3");
    EXPECT_EQ(manager->CurrentSceneIndex(), 3);
}

TEST_F(GameManagerTest, BackToMenuDuringASwitchRecordsNothingAndLeavesNoPreload) {
    f.LoadNow("S1");
    GameManager* manager = f.MakeManager();
    f.t.Step();
    manager->LoadNextScene();
    // Sent in the same frame as the request, so the switch from S1 to S2 is cut off before it can
    // finish.
    f.Events().Send("BackToMenu");
    ASSERT_TRUE(f.StepUntil([&] { return f.ActiveScene() == "MainMenu"; }));
    f.t.Step(5);
    EXPECT_EQ(manager->CurrentSceneIndex(), 0);
    EXPECT_FALSE(manager->IsSwitching());
    EXPECT_EQ(manager->PendingLoad(), nullptr);
    // Entering S2 would have stored progress 1. Missing keys show that the abandoned switch did
    // not reach its save, which a stored default could not show.
    EXPECT_FALSE(f.W().Settings().HasKey("currentChapterProgress"));
    EXPECT_FALSE(f.W().Settings().HasKey("chapterProgress"));
    EXPECT_FALSE(f.IsLoaded("S2"));

    // From the menu (index 0) the next switch brings in the scene after the first one, not the
    // one after the scene that was being left.
    Switch(manager);
    EXPECT_TRUE(f.IsLoaded("S1"));
    EXPECT_FALSE(f.IsLoaded("S2"));
    EXPECT_EQ(manager->CurrentSceneIndex(), 1);
}

TEST_F(GameManagerTest, ChapterLoadedDropsAStalePreload) {
    f.LoadNow("S0");
    GameManager* manager = f.MakeManager();
    f.t.Step();
    Switch(manager);
    ASSERT_NE(manager->PendingLoad(), nullptr); // S2, for the scene after S1
    std::shared_ptr<SceneLoad> stale = manager->PendingLoad();

    // A chapter entered from the chapter menu announces itself.
    f.W().Scenes().Load("S2");
    f.t.Step();
    // The event makes the manager take index 2 from the active scene, which leaves the preload of
    // S2 pointing at the scene already entered.
    f.Events().Send("ChapterLoaded");
    EXPECT_EQ(manager->CurrentSceneIndex(), 2);
    EXPECT_EQ(manager->PendingLoad(), nullptr);
    EXPECT_TRUE(stale->IsCancelled());

    // With nothing held ready, this switch has to fetch S3 itself; using the stale load would
    // bring S2 in a second time.
    Switch(manager);
    EXPECT_EQ(f.ActiveScene(), "S3");
    EXPECT_EQ(manager->CurrentSceneIndex(), 3);
    EXPECT_FALSE(f.IsLoaded("S2"));
}

TEST_F(GameManagerTest, SceneThatFailsToLoadLeavesTheCurrentSceneInPlace) {
    f.LoadNow("S0");
    GameManager* manager = f.MakeManager("assets/New.json", [&](GameManager& m) {
        // This runs before the manager is created, so the start index is already worked out from
        // the replaced catalogue, in which Gone follows S0.
        m.SceneData = f.W().Assets().Load<SceneData>("assets/Broken.json");
    });
    f.t.Step();
    manager->LoadNextScene();
    // DoneLoading is sent for a failed load too, so listeners that wait for the end of a switch
    // are released.
    ASSERT_TRUE(f.StepUntil([&] { return f.Sent("DoneLoading"); }));
    f.t.Step(2);
    EXPECT_TRUE(f.t.Log.Has(LogLevel::Error, "Scene 'Gone' couldn't be loaded from scenes/Gone.json"));
    EXPECT_EQ(f.ActiveScene(), "S0");
    // A switch turns the old scene dark at its start; after a failure it has to be lit again, or
    // the player would be left with nothing visible.
    EXPECT_TRUE(f.W().FindObject("S0")->ActiveSelf());
    EXPECT_EQ(manager->CurrentSceneIndex(), 0);
}

TEST_F(GameManagerTest, SecondManagerDestroysItselfWithoutStartingUp) {
    f.LoadNow("S1");
    GameManager* first = f.MakeManager();
    f.t.Step();
    f.t.Log.Clear();
    // The first manager outlives this single-mode load, which is what lets two managers meet.
    f.LoadNow("S2");
    Object* menu = f.Make("SecondInGameMenu");
    menu->SetActive(false);
    Object* second = f.W().CreateObject("Second");
    // A Ref turns false once its object is destroyed, where the raw pointer would dangle.
    Ref<Object> secondRef(second);
    GameManager* duplicate = second->Add<GameManager>(); // no catalogue, no settings
    duplicate->InGameMenu = Ref<Object>(menu);
    // LoadUI makes a working manager show its in-game menu. Sending it before the next frame
    // checks that the duplicate reacts to no events even while it is still there.
    f.Events().Send("LoadUI");
    f.t.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_EQ(f.t.Log.Count(LogLevel::Error), 0); // it never checked its references
    // Still the index of S1: S2 was loaded directly and no ChapterLoaded was sent.
    EXPECT_EQ(first->CurrentSceneIndex(), 1);
}

// With neither catalogue nor settings there is nothing to switch to, so the request must end after
// its announcement and leave the old scene lit.
TEST_F(GameManagerTest, MissingAssetsAreReportedAndASwitchOnlyAnnouncesItself) {
    f.LoadNow("S0");
    GameManager* manager = f.MakeManager("", [](GameManager& m) { m.SceneData = {}; });
    EXPECT_TRUE(f.t.Log.Has(LogLevel::Error, "SceneData reference is not set in the GameManager."));
    EXPECT_TRUE(f.t.Log.Has(LogLevel::Error, "GameSettings reference is not set in the GameManager."));
    manager->LoadNextScene();
    f.t.Step(30);
    EXPECT_EQ(f.Received, Events{"IsLoading"});
    EXPECT_TRUE(f.W().FindObject("S0")->ActiveSelf());
    EXPECT_EQ(f.ActiveScene(), "S0");
}

// A settings asset with an unrecognised scheme starts neither kind of load, though the request is
// still announced.
TEST_F(GameManagerTest, UnknownSchemeIgnoresSwitchRequests) {
    f.LoadNow("S0");
    GameManager* manager = f.MakeManager("assets/Odd.json");
    manager->LoadNextScene();
    f.t.Step(120);
    EXPECT_EQ(f.Received, Events{"IsLoading"});
    EXPECT_EQ(f.ActiveScene(), "S0");
    EXPECT_EQ(manager->PendingLegacyLoad(), nullptr);
}

TEST_F(GameManagerTest, FirstFrameMakesTheMissingManagersAndAnnouncesTheMenu) {
    f.LoadNow("S0");
    Object* inGameMenu = f.Make("InGameMenu");
    // Starts hidden, so that finding it active later proves the first frame showed it.
    inGameMenu->SetActive(false);
    auto cursorTemplate = std::make_shared<Template>();
    // The component type is looked up by registered name, so this template creates the fake cursor
    // manager above.
    cursorTemplate->Data = Value::parse(R"({"name": "Cursor", "components": [{"type": "CursorManager"}]})");
    f.W().Assets().Add("templates/Cursor.json", cursorTemplate);
    GameManager* manager = f.MakeManager("assets/New.json", [&](GameManager& m) {
        m.CursorManager = f.W().Assets().Load<Template>("templates/Cursor.json");
        m.MenuGraphTemplate = f.W().Assets().Load<Template>("templates/Menu.json");
        m.InGameMenu = Ref<Object>(inGameMenu);
    });
    f.t.Step();
    EXPECT_EQ(f.W().FindAll<FakeCursorManager>().size(), 1u);
    EXPECT_NE(SaveLoadManager::Instance(), nullptr);
    MenuGraph* graph = MenuGraph::Find(f.W(), "MenuController");
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->ActiveNode(), "Hide InGameMenu");
    // The manager sends LoadUI once it has made the menus, and BackToGame follows from handling
    // it, all within the first frame.
    EXPECT_EQ(f.Received, (Events{"LoadUI", "BackToGame"}));
    EXPECT_TRUE(inGameMenu->ActiveSelf());

    // The menus outlive scene switches.
    Switch(manager);
    // Comparing pointers shows that the graph was kept, not made again in the next scene.
    EXPECT_EQ(MenuGraph::Find(f.W(), "MenuController"), graph);
}

// Both templates are supplied although matching objects exist, so a manager that overlooked them
// would raise the counts below to 2.
TEST_F(GameManagerTest, FirstFrameKeepsTheManagersThatExist) {
    f.LoadNow("S0");
    f.Make("Cursor")->Add<FakeCursorManager>();
    f.Make("Progress")->Add<SaveLoadManager>();
    Object* menus = f.Make("Menus");
    // The object is inactive while the graph is added, so the name is in place before the
    // component becomes active; the manager recognises the menus by that name.
    menus->SetActive(false);
    menus->Add<MenuGraph>()->Name = "MenuController";
    menus->SetActive(true);
    auto cursorTemplate = std::make_shared<Template>();
    cursorTemplate->Data = Value::parse(R"({"name": "Cursor", "components": [{"type": "CursorManager"}]})");
    f.W().Assets().Add("templates/Cursor.json", cursorTemplate);
    f.MakeManager("assets/New.json", [&](GameManager& m) {
        m.CursorManager = f.W().Assets().Load<Template>("templates/Cursor.json");
        m.MenuGraphTemplate = f.W().Assets().Load<Template>("templates/Menu.json");
    });
    f.t.Step();
    EXPECT_EQ(f.W().FindAll<FakeCursorManager>().size(), 1u);
    EXPECT_EQ(f.W().FindAll<MenuGraph>().size(), 1u);
    EXPECT_EQ(f.W().FindAll<SaveLoadManager>().size(), 1u);
    // LoadUI belongs to making the menus, so with menus already present it is not sent.
    EXPECT_FALSE(f.Sent("LoadUI"));
}

TEST_F(GameManagerTest, BackToMenuResetsTheAudioAndHidesTheInGameMenu) {
    f.LoadNow("S1");
    auto* audio = f.Make("Audio")->Add<FakeAudioManager>();
    f.W().Scenes().MarkSurvive(&audio->GetObject());
    Object* inGameMenu = f.Make("InGameMenu");
    f.MakeManager("assets/New.json", [&](GameManager& m) { m.InGameMenu = Ref<Object>(inGameMenu); });
    f.Events().Send("BackToMenu");
    // Both effects happen while the event is being handled; no frame is stepped in this test.
    EXPECT_EQ(audio->InitCalls, 1);
    EXPECT_FALSE(inGameMenu->ActiveSelf());
    f.Events().Send("LoadUI");
    EXPECT_TRUE(inGameMenu->ActiveSelf());
    EXPECT_TRUE(f.Sent("BackToGame"));
    f.Events().Send(""); // empty and unknown names are ignored
    f.Events().Send("SomethingElse");
    EXPECT_EQ(audio->InitCalls, 1);
}

// Next is the scene expected to be preloaded from Start, and Index its position in the manager's
// own Scenes list.
struct LegacyCase {
    const char* Start;
    const char* Next;
    int Index;
    // gtest prints parameters with this operator, so a failure reads "S2 -> S0" and not a dump of
    // bytes.
    friend std::ostream& operator<<(std::ostream& out, const LegacyCase& c) {
        return out << c.Start << " -> " << c.Next;
    }
};

class GameManagerLegacy : public ::testing::TestWithParam<LegacyCase> {};

TEST_P(GameManagerLegacy, PreloadsTheNextListedSceneAndWrapsAround) {
    const LegacyCase& c = GetParam();
    test::FlowWorld f;
    f.LoadNow(c.Start);
    GameManager* manager = f.MakeManager("assets/Legacy.json", [](GameManager& m) {
        // The legacy scheme uses this list and not the catalogue. S3 is left out, which makes S2
        // the last entry and the place where the wrap shows.
        m.Scenes = {test::SceneRef("S0"), test::SceneRef("S1"), test::SceneRef("S2")};
    });
    EXPECT_TRUE(f.t.Log.Has(LogLevel::Warning,
                            "Legacy mode is enabled in GameSettings. It is recommended to use "
                            "'New' or the game might not work as intended"));
    f.t.StepSeconds(0.5);
    EXPECT_TRUE(f.t.Log.Has(LogLevel::Log, std::string("Next scene loaded:") + c.Next));
    // Here the index already names the scene to come, before any switch is requested; in the new
    // scheme it names the current one.
    EXPECT_EQ(manager->CurrentSceneIndex(), c.Index);
    EXPECT_EQ(manager->PendingLegacyLoad(), nullptr); // the load starts a second later
    f.t.StepSeconds(1.0);
    ASSERT_NE(manager->PendingLegacyLoad(), nullptr);
    EXPECT_EQ(manager->PendingLegacyLoad()->SceneName(), c.Next);
    // The load is held: the start scene stays active until LoadNextScene lets the next one in.
    EXPECT_EQ(f.ActiveScene(), c.Start);

    manager->LoadNextScene();
    EXPECT_EQ(f.Received, Events{"IsLoading"});
    EXPECT_TRUE(
        f.t.Log.Has(LogLevel::Log, std::string("LoadNextScene please SceneLoad(") + c.Next + "),False"));
    EXPECT_TRUE(f.t.Log.Has(LogLevel::Log, "Load success"));
    f.t.Step(2);
    EXPECT_EQ(f.ActiveScene(), c.Next);
    EXPECT_FALSE(f.IsLoaded(c.Start));
}

// From S0 the index goes to 1. From S2 it would be 3, past the end of three scenes, so it wraps to
// 0. MainMenu is not in the list and also begins at 0.
INSTANTIATE_TEST_SUITE_P(Scenes, GameManagerLegacy,
                         ::testing::Values(LegacyCase{"S0", "S1", 1}, LegacyCase{"S2", "S0", 0},
                                           LegacyCase{"MainMenu", "S0", 0}));

} // namespace
} // namespace pw::game
