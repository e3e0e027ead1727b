/*
 * Drives a branching story frame by frame and checks the order in which a jump happens.
 * MoveToFrame locks the choices and makes the transition instant, then later frame ends write the
 * target step, restore the speed, and finally either step on or notify the state machine.
 * CheckForComplete reads the flag objects and either offers the choices again or starts that same
 * jump to the closing frame.
 */
#include "StoryWorld.h"

#include "game/story/MultiPathController.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pw::game {
namespace {

using test::Notices;

// Two branches with flag objects, two clickable choices and the scene's state machine, which
// goes to "End" on "EndGameExternal".
class MultiPathScene : public ::testing::Test {
protected:
    // Wires the whole scene through "#id" references. A failed assertion at the end of SetUp keeps
    // the test body from running on a half-built scene.
    void SetUp() override {
        s.Load(R"([
          {"name": "Nav", "id": "nav", "components": [{"type": "Navigator"}]},
          {"name": "Flag1", "id": "f1", "active": false}, {"name": "Flag2", "id": "f2", "active": false},
          {"name": "ChoiceA", "id": "ca", "components": [{"type": "BoxCollider"}]},
          {"name": "ChoiceB", "id": "cb", "components": [{"type": "BoxCollider"}]},
          {"name": "Story", "id": "story", "components": [{"type": "StateMachine", "Name": "Story",
            "StartState": "Play", "States": [{"Name": "Play"}, {"Name": "End"}],
            "GlobalTransitions": [{"Event": "EndGameExternal", "To": "End"}]}]},
          {"name": "Paths", "components": [{"type": "MultiPathController", "Navigator": "#nav",
            "CompleteFlagObjects": ["#f1", "#f2"], "OptionColliders": ["#ca", "#cb"], "CompleteFrame": 8,
            "CompleteStateMachine": "#story"}]}])");
        paths = s.W().FindObject("Paths")->Get<MultiPathController>();
        machine = s.W().FindObject("Story")->Get<StateMachine>();
        choices = {s.W().FindObject("ChoiceA")->Get<BoxCollider>(),
                   s.W().FindObject("ChoiceB")->Get<BoxCollider>()};
        s.t.Step();
        ASSERT_EQ(s.t.Log.Count(LogLevel::Error), 0);
    }
    // Counts the enabled choice colliders, so 0 means that neither can be clicked and 2 that both
    // are offered.
    int ChoicesOn() const { return (choices[0]->IsEnabled() ? 1 : 0) + (choices[1]->IsEnabled() ? 1 : 0); }

    test::StoryWorld s{10};
    MultiPathController* paths = nullptr;
    StateMachine* machine = nullptr;
    std::vector<BoxCollider*> choices;
};

TEST_F(MultiPathScene, JumpsToTheBranchOverThreeFrameEndsAndThenStepsOn) {
    paths->MoveToFrame(4);
    EXPECT_EQ(ChoicesOn(), 0);
    // An infinite rate makes the coming jump land within one frame; the normal rate of 5 returns
    // before the step on, so that step is animated.
    EXPECT_TRUE(std::isinf(s.sequencer->GestureRate));
    EXPECT_EQ(s.sequencer->TargetStep, 0);

    s.t.Step();
    EXPECT_EQ(s.sequencer->TargetStep, 4); // written directly: no notice
    EXPECT_TRUE(s.notices.empty());

    s.t.Step();
    EXPECT_EQ(s.sequencer->DisplayedPosition(), 4.0f); // the jump lands without a transition
    EXPECT_EQ(s.sequencer->GestureRate, 5.0f);
    EXPECT_TRUE(s.notices.empty());

    s.t.Step();
    // The step from 4 to 5 is an ordinary one and the sole notice of the sequence; ten further
    // frames add no more movement.
    EXPECT_EQ(s.notices, (Notices{{4, 5}}));
    s.t.Step(10);
    EXPECT_EQ(s.sequencer->TargetStep, 5);
    EXPECT_EQ(machine->CurrentState(), "Play");
    EXPECT_EQ(ChoicesOn(), 0); // the choices wait for the branch to end
}

// One of two flags is active, so the story is not complete: the choices return and the sequencer
// stays on step 5.
TEST_F(MultiPathScene, CheckForCompleteWithABranchLeftOnlyOffersTheChoicesAgain) {
    paths->MoveToFrame(4);
    s.t.Step(5);
    s.W().FindObject("Flag1", true)->SetActive(true);
    // Drops the 4 to 5 notice of the earlier jump, so that the later check sees only what
    // CheckForComplete causes.
    s.notices.clear();
    paths->CheckForComplete();
    EXPECT_EQ(ChoicesOn(), 2);
    s.t.Step(5);
    EXPECT_FALSE(paths->IsComplete());
    EXPECT_EQ(s.sequencer->TargetStep, 5);
    EXPECT_TRUE(s.notices.empty());
    EXPECT_EQ(machine->CurrentState(), "Play");
}

// IsComplete turns true at once, but the machine hears of it only on the third frame, after the
// jump to step 8 has landed. Sending the event sooner would show here as "End" after two frames.
TEST_F(MultiPathScene, WithEveryBranchDoneJumpsToTheEndAndTellsTheStateMachine) {
    s.W().FindObject("Flag1", true)->SetActive(true);
    s.W().FindObject("Flag2", true)->SetActive(true);
    paths->CheckForComplete();
    EXPECT_TRUE(paths->IsComplete());
    EXPECT_EQ(ChoicesOn(), 0); // the final jump runs
    s.t.Step(2);
    EXPECT_EQ(s.sequencer->TargetStep, 8);
    EXPECT_EQ(machine->CurrentState(), "Play");
    s.t.Step();
    EXPECT_EQ(machine->CurrentState(), "End");
    s.t.Step(5);
    EXPECT_EQ(s.sequencer->TargetStep, 8); // "EndGameExternal" instead of a step on
    EXPECT_TRUE(s.notices.empty());
}

// With no flag objects there is nothing left to finish, so completion is immediate. The jump then
// fails on the missing navigator, and step and speed keep their values of 0 and 5.
TEST(MultiPathController, CompletesAtOnceWithoutBranchesAndReportsAMissingNavigator) {
    test::StoryWorld s;
    auto* paths = s.t.Make("Paths")->Add<MultiPathController>();
    paths->CheckForComplete();
    EXPECT_TRUE(paths->IsComplete());
    EXPECT_TRUE(
        s.t.Log.Has(LogLevel::Error, "MultiPathController on Paths: MoveToFrame: Navigator is not set"));
    s.t.Step(5);
    EXPECT_EQ(s.sequencer->TargetStep, 0);
    EXPECT_EQ(s.sequencer->GestureRate, 5.0f);
}

} // namespace
} // namespace pw::game
