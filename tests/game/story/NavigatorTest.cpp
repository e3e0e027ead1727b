/*
 * Checks the story's navigation calls against a sequencer of ten steps, numbered 0 to 9. Stepping
 * forward or back raises a notice with the old and new step, while a jump writes the target step
 * silently. The lock set by DisableNavigation is a separate flag that these calls can pass or
 * lift. The same operations are then reached by name, as scene data does, and finally without a
 * sequencer.
 */
#include "StoryWorld.h"

#include "game/story/Navigator.h"
#include "platform/core/DesignerEvent.h"

#include <gtest/gtest.h>

#include <limits>

namespace pw::game {
namespace {

using test::Notices;

// The initializer of nav uses s, so s has to stay declared first: members are initialized in
// declaration order.
class NavigatorTest : public ::testing::Test {
protected:
    test::StoryWorld s;
    Navigator* nav = s.t.Make("Nav")->Add<Navigator>();
};

TEST_F(NavigatorTest, StepsForwardAndBackWithNoticesAndStopsAtTheEnds) {
    nav->GoToNextFrame();
    nav->GoToPreviousFrame();
    nav->GoToPreviousFrame(); // at step 0: nothing
    EXPECT_EQ(s.notices, (Notices{{0, 1}, {1, 0}}));
    // Placing the story also empties the recorded notices, which is why the check after the last
    // step expects none.
    s.PlaceAt(9);
    nav->GoToNextFrame(); // the last step
    EXPECT_EQ(s.sequencer->TargetStep, 9);
    EXPECT_TRUE(s.notices.empty());
}

// The machine waits for an arrival at step 4 and would move to "Fired". It stays in "Watch" after
// the jump, because a jump gives no notice.
TEST_F(NavigatorTest, GoToFrameWritesTheStepWithoutANotice) {
    auto* m = s.t.Make("Story")->Add<StateMachine>();
    m->AddState("Watch");
    auto action = CreateAction("ArriveAtStep");
    ReadContext rc;
    ASSERT_TRUE(ReadFields(*action, Value::parse(R"({"step": 4, "machineEvent": "Fire"})"), rc));
    m->AddAction("Watch", action);
    m->AddTransition("Watch", "Fire", "Fired");
    m->AddState("Fired");
    s.t.Step();
    s.PlaceAt(2);
    nav->GoToFrame(4);
    EXPECT_EQ(s.sequencer->TargetStep, 4);
    EXPECT_TRUE(s.notices.empty());
    EXPECT_EQ(m->CurrentState(), "Watch");
}

TEST_F(NavigatorTest, GoToFrameOutsideTheStepsIsKeptWhileTheShownStepStaysInside) {
    nav->GoToFrame(99);
    EXPECT_EQ(s.sequencer->TargetStep, 99); // no clamping
    // An infinite speed lets the shown position catch up in one frame. It stops at 9 for a target
    // of 99 and at 0 for -5, while the target keeps the raw number.
    nav->SetPanelTransitionSpeed(std::numeric_limits<float>::infinity());
    s.t.Step();
    EXPECT_EQ(s.sequencer->DisplayedPosition(), 9.0f);
    nav->GoToFrame(-5);
    s.t.Step();
    EXPECT_EQ(s.sequencer->TargetStep, -5);
    EXPECT_EQ(s.sequencer->DisplayedPosition(), 0.0f);
    nav->GoToPreviousFrame(); // below step 0 already: nothing
    EXPECT_TRUE(s.notices.empty());
}

// The lock does not hold back these calls: passing false steps from 0 to 1 and stays locked,
// passing true steps from 1 to 2 and unlocks.
TEST_F(NavigatorTest, GoToNextFrameWithNavigationUnlocks) {
    nav->DisableNavigation();
    EXPECT_TRUE(s.sequencer->NavigationDisabled);
    nav->GoToNextFrame(false);
    EXPECT_TRUE(s.sequencer->NavigationDisabled);
    nav->GoToNextFrame(true);
    EXPECT_FALSE(s.sequencer->NavigationDisabled);
    EXPECT_EQ(s.notices, (Notices{{0, 1}, {1, 2}}));
    nav->DisableNavigation();
    nav->EnableNavigation();
    EXPECT_FALSE(s.sequencer->NavigationDisabled);
}

// Leaving out the argument of GoToNextFrame acts like false, so the lock survives the first call.
// The jump to 6 is missing from the notices, as with a direct call.
TEST_F(NavigatorTest, DesignerCallsReachEveryOperationByName) {
    Object* target = &nav->GetObject();
    nav->DisableNavigation();
    EXPECT_TRUE(InvokeOperation(target, "Navigator", "GoToNextFrame", {}, "test"));
    EXPECT_TRUE(s.sequencer->NavigationDisabled);
    EXPECT_TRUE(InvokeOperation(target, "Navigator", "GoToNextFrame", {true}, "test"));
    EXPECT_FALSE(s.sequencer->NavigationDisabled);
    EXPECT_TRUE(InvokeOperation(target, "Navigator", "GoToPreviousFrame", {}, "test"));
    EXPECT_TRUE(InvokeOperation(target, "Navigator", "GoToFrame", {6}, "test"));
    EXPECT_TRUE(InvokeOperation(target, "Navigator", "SetPanelTransitionSpeed", {12.5}, "test"));
    EXPECT_TRUE(InvokeOperation(target, "Navigator", "DisableNavigation", {}, "test"));
    EXPECT_EQ(s.notices, (Notices{{0, 1}, {1, 2}, {2, 1}}));
    EXPECT_EQ(s.sequencer->TargetStep, 6);
    EXPECT_EQ(s.sequencer->GestureRate, 12.5f);
    EXPECT_TRUE(s.sequencer->NavigationDisabled);

    // Text is not converted to a bool: the call returns false, logs one error and leaves the step
    // at 6.
    EXPECT_FALSE(InvokeOperation(target, "Navigator", "GoToNextFrame", {"yes"}, "test"));
    EXPECT_EQ(s.sequencer->TargetStep, 6);
    EXPECT_EQ(s.t.Log.Count(LogLevel::Error), 1);
}

// Uses the plain test world, which has no sequencer. Two calls give exactly two errors, each
// naming the operation that was asked for.
TEST(Navigator, WithoutASequencerLogsAndDoesNothing) {
    pw::test::TestWorld t;
    auto* nav = t.Make("Nav")->Add<Navigator>();
    nav->GoToNextFrame(true);
    nav->GoToFrame(3);
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(
        t.Log.Has(LogLevel::Error, "Navigator on Nav: GoToNextFrame: no step sequencer in the scene"));
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "Navigator on Nav: GoToFrame: no step sequencer in the scene"));
}

} // namespace
} // namespace pw::game
