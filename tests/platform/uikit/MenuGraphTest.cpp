/*
 * Loads a small menu from scene data and checks how a MenuGraph moves between its nodes. A move
 * starts with SetActiveNode or with a game event that matches a transition, and may stay pending
 * for a time; on arrival the graph switches the views and sends the new node's events. The fixture
 * records what the bus carries, so tests can check both the visible views and the announcements.
 */
#include "platform/uikit/MenuGraph.h"

#include "platform/core/ObjectReader.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// The main menu as scene data: a chapter click plays a half-second transition to the loading
// view, which then asks for the chapter; "LoadUI" opens the in-game menu from anywhere.
const char* const MenuScene = R"([
  {"name": "MainView", "id": "main"},
  {"name": "LoadingView", "id": "loading", "active": false},
  {"name": "InGameMenu", "id": "ingame", "active": false},
  {"name": "Menus", "components": [{"type": "MenuGraph", "Name": "MenuController", "StartNode": "Main",
    "Nodes": [
      {"Name": "Main", "Show": ["#main"], "Transitions": [{"Event": "ChapterClicked", "To": "Loading"}]},
      {"Name": "Loading", "Show": ["#loading"], "TransitionSeconds": 0.5, "SendOnEnter": ["LoadChapter"]},
      {"Name": "Hide InGameMenu", "Hide": ["#ingame"]},
      {"Name": "InGameMenu", "Show": ["#ingame"], "SendOnEnter": ["ShowMenu"]}
    ],
    "GlobalTransitions": [{"Event": "LoadUI", "To": "InGameMenu"}]}]}
])";

class MenuGraphTest : public ::testing::Test {
protected:
    // Loads the scene and finds the graph before each test; a failed assertion here keeps the test
    // body from running.
    void SetUp() override {
        ObjectReader reader(t.TheWorld, "MainMenu.json");
        reader.ReadObjects(Value::parse(MenuScene), t.MainScene, nullptr);
        reader.Finish();
        // Counted after Finish, so errors from reading and from finishing both stop the test here.
        ASSERT_EQ(reader.ErrorCount(), 0);
        graph = MenuGraph::Find(t.TheWorld, "MenuController");
        ASSERT_NE(graph, nullptr);
        // Added after loading, so heard starts empty and holds only what is sent during the test,
        // by the test itself or by the graph.
        t.TheWorld.Get<GameEvents>().Subscribe([this](const std::string& name) { heard.push_back(name); });
    }
    // Passing true makes the search find inactive objects as well; a hidden view would otherwise
    // give null here.
    bool Shown(const char* name) { return t.TheWorld.FindObject(name, true)->ActiveSelf(); }

    test::TestWorld t;
    MenuGraph* graph = nullptr;
    std::vector<std::string> heard;
};

TEST_F(MenuGraphTest, FindsGraphsByNameAndNodesByName) {
    EXPECT_EQ(MenuGraph::Find(t.TheWorld, "Other"), nullptr);
    ASSERT_NE(graph->FindNode("Hide InGameMenu"), nullptr);
    EXPECT_EQ(graph->FindNode("Hide InGameMenu")->Hide.size(), 1u);
    EXPECT_EQ(graph->FindNode("Nope"), nullptr);
    EXPECT_EQ(graph->ActiveNode(), "Main");
}

TEST_F(MenuGraphTest, SettingANodeWithoutTransitionSwitchesItsViewsAndAnnouncesItAtOnce) {
    // With false the node's half-second transition is skipped, so the checks need no step in
    // between.
    graph->SetActiveNode("Loading", false);
    EXPECT_EQ(graph->ActiveNode(), "Loading");
    EXPECT_FALSE(Shown("MainView")); // shown by the node that was left
    EXPECT_TRUE(Shown("LoadingView"));
    EXPECT_EQ(heard, (std::vector<std::string>{"LoadChapter"}));
}

TEST_F(MenuGraphTest, GameEventMovesAlongATransitionOnceItsTimeHasPassed) {
    GameEvents& bus = t.TheWorld.Get<GameEvents>();
    // The sender subscribes only after sending, and must still hear the answer.
    bus.Send("ChapterClicked");
    bool answered = false;
    // Stays true once the answer has been heard, whatever events follow.
    bus.Subscribe([&](const std::string& name) { answered = answered || name == "LoadChapter"; });
    EXPECT_EQ(graph->ActiveNode(), "Main");
    EXPECT_EQ(graph->PendingNode(), "Loading");

    // 0.4 of the 0.5 seconds: the move is still pending. The next 0.2 brings the total to 0.6 and
    // completes it.
    t.StepSeconds(0.4);
    EXPECT_EQ(graph->ActiveNode(), "Main");
    EXPECT_FALSE(answered);
    t.StepSeconds(0.2);
    EXPECT_EQ(graph->ActiveNode(), "Loading");
    EXPECT_TRUE(Shown("LoadingView"));
    EXPECT_TRUE(answered);
}

TEST_F(MenuGraphTest, IgnoresEventsWithoutATransitionAndTakesGlobalOnesFromAnyNode) {
    GameEvents& bus = t.TheWorld.Get<GameEvents>();
    // Loading sends this name on entry, but no transition listens for it, so it moves nothing.
    bus.Send("LoadChapter");
    bus.Send("");
    t.Step(5);
    EXPECT_EQ(graph->ActiveNode(), "Main");

    bus.Send("LoadUI");
    EXPECT_EQ(graph->ActiveNode(), "Main"); // a move with transition waits for the next frame
    t.Step(1);
    EXPECT_EQ(graph->ActiveNode(), "InGameMenu");
    EXPECT_TRUE(Shown("InGameMenu"));
    // The graph's own announcement comes after "LoadUI" in the record, because it is sent on
    // arrival and not on request.
    EXPECT_EQ(heard.back(), "ShowMenu");
    // "ChapterClicked" leads somewhere only from Main.
    bus.Send("ChapterClicked");
    // Enough frames for a wrongly started move to show itself.
    t.Step(60);
    EXPECT_EQ(graph->ActiveNode(), "InGameMenu");
}

TEST_F(MenuGraphTest, ALaterMoveCancelsAPendingOne) {
    t.TheWorld.Get<GameEvents>().Send("ChapterClicked");
    // Takes effect at once and drops the pending move to Loading. One second is longer than that
    // transition, so a surviving move would have arrived and sent "LoadChapter".
    graph->SetActiveNode("Hide InGameMenu", false);
    t.StepSeconds(1.0);
    EXPECT_EQ(graph->ActiveNode(), "Hide InGameMenu");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "LoadChapter"), 0);
}

TEST_F(MenuGraphTest, DisabledGraphDropsItsPendingMoveAndIgnoresEvents) {
    GameEvents& bus = t.TheWorld.Get<GameEvents>();
    bus.Send("ChapterClicked");
    // Disabling forgets the pending move instead of pausing it, which is why PendingNode is empty
    // afterwards.
    graph->SetEnabled(false);
    t.StepSeconds(1.0);
    bus.Send("LoadUI");
    t.Step(2);
    EXPECT_EQ(graph->ActiveNode(), "Main");
    EXPECT_EQ(graph->PendingNode(), "");
}

TEST_F(MenuGraphTest, UnknownNodeIsReportedAndChangesNothing) {
    // The name is checked before anything is set, so a bad one leaves neither a pending move nor a
    // changed node, only the logged error.
    graph->SetActiveNode("Nope", true);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "MenuGraph MenuController: no node named 'Nope'"));
    EXPECT_EQ(graph->ActiveNode(), "Main");
    EXPECT_EQ(graph->PendingNode(), "");
}

} // namespace
} // namespace pw
