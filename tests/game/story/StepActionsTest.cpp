/*
 * Tests the state machine actions that listen for step changes, move the story or lock its
 * navigation. An action is read from JSON and put in a state of a StateMachine, and the world is
 * stepped so that the machine enters its start state. A change of the sequencer's target step then
 * reaches a listening action as a notice, and the event it sends shows as the machine's new state.
 * The outcome is read from that state, the recorded notices, the sequencer and the log. Reset and
 * ErrorCheck are tested on the action alone, with no world.
 */
#include "StoryWorld.h"

#include "game/story/ArriveAtStep.h"
#include "game/story/StepListenerAction.h"

#include <gtest/gtest.h>

#include <functional>

namespace pw::game {
namespace {

using test::Notices;
using test::StoryWorld;

// A failed read marks the test as failed but does not end it, so the result may be null; a caller
// that dereferences it has to check first.
std::shared_ptr<MachineAction> ActionFrom(const std::string& json) {
    std::shared_ptr<MachineAction> action;
    ReadContext rc;
    rc.File = "Actions.json";
    EXPECT_TRUE(Serializer<std::shared_ptr<MachineAction>>::Read(Value::parse(json), action, rc)) << json;
    return action;
}

// A machine whose state "Watch" holds the action; its events lead to states named after them.
StateMachine* WatchMachine(StoryWorld& s, const std::string& action) {
    auto* m = s.t.Make("Story")->Add<StateMachine>();
    m->Name = "Story";
    // No start state is named, so the machine begins in the state added first, and Watch has to
    // stay ahead of the others.
    m->AddState("Watch");
    m->AddAction("Watch", ActionFrom(action));
    // The target states are added only afterwards: a transition may name a state that does not
    // exist yet.
    m->AddTransition("Watch", "Fire", "Fired");
    m->AddTransition("Watch", "Fwd", "Forward");
    m->AddTransition("Watch", "Bwd", "Backward");
    // These states have no actions and no way out, so the machine stays where the first event sent
    // it and a later event cannot hide the result.
    for (const char* state : {"Fired", "Forward", "Backward"}) {
        m->AddState(state);
    }
    return m;
}

// One change of step and the state the machine must be in afterwards. For example, ArriveForward
// with 4 -> 5 expects "Fired", while 6 -> 5 expects "Watch".
struct NoticeCase {
    const char* Action;
    int OldStep;
    int NewStep;
    const char* State; // "Watch" when nothing was sent
};

class ListeningActions : public ::testing::TestWithParam<NoticeCase> {};

// Sends one notice to a listening action and reads from the machine's state which event came back,
// if one did.
TEST_P(ListeningActions, SendTheirEventOnlyForTheNoticesTheyWatch) {
    const NoticeCase& c = GetParam();
    StoryWorld s;
    StateMachine* m = WatchMachine(s, c.Action);
    // The action listens only once its state is entered, so this has to come before the step
    // changes.
    s.t.Step();
    ASSERT_EQ(m->CurrentState(), "Watch");
    // Sets the starting step behind the action's back, which leaves the SetTargetStep below as the
    // only change it can react to.
    s.PlaceAt(c.OldStep);
    s.sequencer->SetTargetStep(c.NewStep);
    // Proves that the notice was raised, even for 5 -> 5. Without this, a case expecting "Watch"
    // would also pass if the action had never been told anything.
    ASSERT_EQ(s.notices, (Notices{{c.OldStep, c.NewStep}}));
    EXPECT_EQ(m->CurrentState(), c.State) << c.Action << " on " << c.OldStep << " -> " << c.NewStep;
    EXPECT_EQ(s.t.Log.Count(LogLevel::Error), 0);
}

// Needs a move up that ends on 5: 4 -> 5 fires, 6 -> 5 comes from above, and 5 -> 5 has no
// direction.
const char* const ArriveForward =
    R"({"type": "ArriveAtStep", "step": 5, "direction": "ForwardOnly", "machineEvent": "Fire"})";
// Without a direction, each notice that ends on 5 counts, even 5 -> 5. Passing over it, as 4 -> 6
// does, is no arrival.
const char* const ArriveBoth = R"({"type": "ArriveAtStep", "step": 5, "machineEvent": "Fire"})";
const char* const ArriveBackward =
    R"({"type": "ArriveAtStep", "step": 5, "direction": "BackwardOnly", "machineEvent": "Fire"})";
// A direction of 7 is still read without an error, but the action then sends nothing on 4 -> 5.
const char* const ArriveUnnamed =
    R"({"type": "ArriveAtStep", "step": 5, "direction": 7, "machineEvent": "Fire"})";
// Both bounds belong to the range, so 2 -> 3 and 7 -> 6 enter it. 3 -> 4 starts inside, and 4 -> 8
// only leaves.
const char* const Enter36 =
    R"({"type": "EnterStepRange", "minimumStep": 3, "maximumStep": 6, "machineEvent": "Fire"})";
// Fires when the old step is inside and the new one outside, as in 6 -> 7 and 3 -> 2. 1 -> 7 jumps
// across the range without having been in it, so it sends nothing.
const char* const Exit36 =
    R"({"type": "ExitStepRange", "minimumStep": 3, "maximumStep": 6, "machineEvent": "Fire"})";
// With the minimum above the maximum no step is in the range. The case 2 -> 4 would fire if the
// bounds were swapped into 3 to 6, so it shows that they are not.
const char* const EnterEmpty =
    R"({"type": "EnterStepRange", "minimumStep": 6, "maximumStep": 3, "machineEvent": "Fire"})";
// The same for leaving: 4 -> 2 and 5 -> 7 would both be exits from 3 to 6, yet nothing is sent.
const char* const ExitEmpty =
    R"({"type": "ExitStepRange", "minimumStep": 6, "maximumStep": 3, "machineEvent": "Fire"})";
// Whatever the old step is, a higher new step sends Fwd and a lower one Bwd; 4 -> 4 leaves nothing
// and sends neither.
const char* const LeaveCurrent =
    R"({"type": "LeaveCurrentStep", "forwardEvent": "Fwd", "backwardEvent": "Bwd"})";
// Going back from 4 to 3 has no event to send here, so the machine stays in Watch.
const char* const LeaveCurrentForwardOnly = R"({"type": "LeaveCurrentStep", "forwardEvent": "Fwd"})";
// Only notices whose old step is 2 count: 3 -> 2 arrives there and 2 -> 2 stays, so both are
// ignored.
const char* const Leave2 =
    R"({"type": "LeaveStep", "step": 2, "forwardEvent": "Fwd", "backwardEvent": "Bwd"})";

// The first argument is the prefix of the generated test names, not the Notices type. Cases are
// numbered in this order, so inserting one shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(
    Notices, ListeningActions,
    ::testing::Values(NoticeCase{ArriveForward, 4, 5, "Fired"}, NoticeCase{ArriveForward, 6, 5, "Watch"},
                      NoticeCase{ArriveForward, 5, 5, "Watch"}, NoticeCase{ArriveBoth, 5, 5, "Fired"},
                      NoticeCase{ArriveBoth, 6, 5, "Fired"}, NoticeCase{ArriveBoth, 4, 6, "Watch"},
                      NoticeCase{ArriveBackward, 6, 5, "Fired"}, NoticeCase{ArriveBackward, 4, 5, "Watch"},
                      NoticeCase{ArriveUnnamed, 4, 5, "Watch"}, NoticeCase{Enter36, 2, 3, "Fired"},
                      NoticeCase{Enter36, 7, 6, "Fired"}, NoticeCase{Enter36, 3, 4, "Watch"},
                      NoticeCase{Enter36, 4, 8, "Watch"}, NoticeCase{Exit36, 6, 7, "Fired"},
                      NoticeCase{Exit36, 3, 2, "Fired"}, NoticeCase{Exit36, 4, 5, "Watch"},
                      NoticeCase{Exit36, 1, 7, "Watch"}, NoticeCase{EnterEmpty, 2, 4, "Watch"},
                      NoticeCase{EnterEmpty, 7, 5, "Watch"}, NoticeCase{ExitEmpty, 4, 2, "Watch"},
                      NoticeCase{ExitEmpty, 5, 7, "Watch"}, NoticeCase{LeaveCurrent, 3, 4, "Forward"},
                      NoticeCase{LeaveCurrent, 4, 3, "Backward"}, NoticeCase{LeaveCurrent, 4, 4, "Watch"},
                      NoticeCase{LeaveCurrentForwardOnly, 4, 3, "Watch"},
                      NoticeCase{Leave2, 2, 1, "Backward"}, NoticeCase{Leave2, 2, 3, "Forward"},
                      NoticeCase{Leave2, 3, 2, "Watch"}, NoticeCase{Leave2, 2, 2, "Watch"}));

// Checks that an action subscribes when its state is entered and unsubscribes when it is left, by
// counting the sequencer's listeners.
TEST(StepActions, ListenOnlyWhileTheirStateIsActive) {
    StoryWorld s;
    auto* m = s.t.Make("Story")->Add<StateMachine>();
    m->AddState("Idle");
    m->AddState("Watch");
    m->AddAction("Watch", ActionFrom(ArriveBoth));
    m->AddTransition("Idle", "Go", "Watch");
    m->AddTransition("Watch", "Back", "Idle");
    m->AddTransition("Watch", "Fire", "Fired");
    m->AddState("Fired");
    s.t.Step();
    // The world's own recorder is already among the listeners, so the counts below are compared
    // with this one rather than with zero.
    const std::size_t before = s.sequencer->StepChanged.ListenerCount();

    s.PlaceAt(4);
    s.sequencer->SetTargetStep(5); // missed: the state is not active
    m->SendEvent("Go");
    EXPECT_EQ(m->CurrentState(), "Watch"); // nothing remembered on entering
    EXPECT_EQ(s.sequencer->StepChanged.ListenerCount(), before + 1);

    m->SendEvent("Back");
    EXPECT_EQ(s.sequencer->StepChanged.ListenerCount(), before);
    s.PlaceAt(4);
    s.sequencer->SetTargetStep(5);
    EXPECT_EQ(m->CurrentState(), "Idle");

    m->SendEvent("Go"); // entering again listens again
    s.PlaceAt(4);
    s.sequencer->SetTargetStep(5);
    EXPECT_EQ(m->CurrentState(), "Fired");
}

// Destroying the machine while its state is active must also end the subscription, though the
// state is never left by a transition.
TEST(StepActions, ListenerLetsGoWhenItsMachineIsDestroyed) {
    StoryWorld s;
    StateMachine* m = WatchMachine(s, ArriveBoth);
    s.t.Step();
    const std::size_t listening = s.sequencer->StepChanged.ListenerCount();
    // The machine goes with its object at once, so m must not be used after this.
    s.W().DestroyImmediate(&m->GetObject());
    EXPECT_EQ(s.sequencer->StepChanged.ListenerCount(), listening - 1);
    s.sequencer->SetTargetStep(5); // must not reach the destroyed action
}

// An action and the text its ErrorCheck must return, which is empty when there is nothing to
// report.
struct CheckCase {
    const char* Action;
    const char* Error;
};

// An event left out and an empty one count the same. Where an action has two events, one of them
// is enough. Moving and locking actions need no event and report nothing.
TEST(StepActions, ErrorCheckNamesActionsThatSendNothing) {
    const CheckCase cases[] = {
        {R"({"type": "ArriveAtStep", "step": 3})", SendsNoEvents},
        {R"({"type": "ArriveAtStep", "machineEvent": ""})", SendsNoEvents},
        {ArriveForward, ""},
        {R"({"type": "EnterStepRange", "maximumStep": 4})", SendsNoEvents},
        {Enter36, ""},
        {R"({"type": "ExitStepRange"})", SendsNoEvents},
        {Exit36, ""},
        {R"({"type": "LeaveCurrentStep"})", SendsNoEvents},
        {LeaveCurrentForwardOnly, ""},
        {R"({"type": "LeaveCurrentStep", "backwardEvent": "Bwd"})", ""},
        {R"({"type": "LeaveStep", "step": 2})", SendsNoEvents},
        {R"({"type": "LeaveStep", "backwardEvent": "Bwd"})", ""},
        {R"({"type": "GoToFirstStep"})", ""},
        {R"({"type": "GoToStep", "step": 3, "instantaneously": true})", ""},
        {R"({"type": "DisableNavigation"})", ""},
        {R"({"type": "EnableNavigation"})", ""},
    };
    for (const CheckCase& c : cases) {
        std::shared_ptr<MachineAction> action = ActionFrom(c.Action);
        // Ends the test on null, because the next line dereferences the action.
        ASSERT_NE(action, nullptr) << c.Action;
        EXPECT_EQ(action->ErrorCheck(), c.Error) << c.Action;
    }
}

TEST(StepActions, ResetRestoresTheDefaults) {
    // This action sets all three fields to something other than their defaults, so a field that
    // Reset skipped would show.
    std::shared_ptr<MachineAction> action = ActionFrom(ArriveBackward);
    auto* arrive = dynamic_cast<ArriveAtStep*>(action.get());
    ASSERT_NE(arrive, nullptr);
    action->Reset();
    EXPECT_EQ(arrive->step, 0);
    EXPECT_EQ(arrive->direction, StepDirection::BothDirections);
    EXPECT_EQ(arrive->machineEvent, "");
}

struct MoveCase {
    const char* Action;
    int Start;
    int Target;
    Notices Raised;
    bool Instant; // the displayed position is at the target in the frame of the move
};

// The world has steps 0 to 9, so a target of 99 ends at 9 and -3 at 0. Going to the last step from
// 9 still raises 9 -> 9, whereas the next step from 9 raises no notice at all.
TEST(StepActions, MovingActionsMoveTheStoryOnceOnEnter) {
    const MoveCase cases[] = {
        {R"({"type": "GoToFirstStep"})", 4, 0, {{4, 0}}, false},
        {R"({"type": "GoToFirstStep", "instantaneously": true})", 4, 0, {{4, 0}}, true},
        {R"({"type": "GoToFirstStep"})", 0, 0, {{0, 0}}, true},
        {R"({"type": "GoToLastStep", "instantaneously": true})", 4, 9, {{4, 9}}, true},
        {R"({"type": "GoToLastStep"})", 9, 9, {{9, 9}}, true},
        {R"({"type": "GoToNextStep"})", 4, 5, {{4, 5}}, false},
        {R"({"type": "GoToNextStep"})", 9, 9, {}, true},
        {R"({"type": "GoToPreviousStep"})", 4, 3, {{4, 3}}, false},
        {R"({"type": "GoToPreviousStep"})", 0, 0, {}, true},
        {R"({"type": "GoToStep", "step": 7})", 4, 7, {{4, 7}}, false},
        {R"({"type": "GoToStep", "step": 99, "instantaneously": true})", 4, 9, {{4, 9}}, true},
        {R"({"type": "GoToStep", "step": -3})", 4, 0, {{4, 0}}, false},
    };
    for (const MoveCase& c : cases) {
        StoryWorld s;
        // The action runs during the first Step below, so the story has to be in place before it.
        s.PlaceAt(c.Start);
        auto* m = s.t.Make("Story")->Add<StateMachine>();
        m->AddState("Move");
        m->AddAction("Move", ActionFrom(c.Action));
        m->AddTransition("Move", "FINISHED", "Moved");
        m->AddState("Moved");
        s.t.Step();
        EXPECT_EQ(m->CurrentState(), "Moved") << c.Action; // the action finished on enter
        EXPECT_EQ(s.sequencer->TargetStep, c.Target) << c.Action << " from " << c.Start;
        EXPECT_EQ(s.notices, c.Raised) << c.Action << " from " << c.Start;
        // The position must equal the target exactly. A move that does not change the step counts
        // as instant too, since the display was already there.
        EXPECT_EQ(s.sequencer->DisplayedPosition() == static_cast<float>(c.Target), c.Instant)
            << c.Action << " from " << c.Start << " shows " << s.sequencer->DisplayedPosition();
    }
}

TEST(StepActions, LockActionsSetAndClearTheNavigationLockOnEnterOnly) {
    StoryWorld s;
    auto* m = s.t.Make("Story")->Add<StateMachine>();
    m->AddState("Lock");
    m->AddAction("Lock", ActionFrom(R"({"type": "DisableNavigation"})"));
    m->AddState("Unlock");
    m->AddAction("Unlock", ActionFrom(R"({"type": "EnableNavigation"})"));
    m->AddState("Idle");
    m->AddTransition("Lock", "Next", "Unlock");
    m->AddTransition("Unlock", "Next", "Idle");
    s.t.Step();
    EXPECT_TRUE(s.sequencer->NavigationDisabled);
    s.sequencer->OnTap();
    EXPECT_EQ(s.sequencer->TargetStep, 0); // the player cannot move the story
    m->SendEvent("Next");
    EXPECT_FALSE(s.sequencer->NavigationDisabled);
    // Locks again by hand, so that an unlock on leaving the state would be noticed.
    s.sequencer->NavigationDisabled = true;
    m->SendEvent("Next"); // leaving EnableNavigation changes nothing
    EXPECT_TRUE(s.sequencer->NavigationDisabled);
}

// Uses a plain TestWorld, which has no sequencer. The lock action finishes silently, and
// GoToNextStep logs an error but still finishes, or the machine would never reach Watch.
TEST(StepActions, WithoutASequencerLockActionsDoNothingAndOthersReportIt) {
    pw::test::TestWorld t;
    auto* m = t.Make("Story")->Add<StateMachine>();
    m->Name = "Story";
    m->AddState("Lock");
    m->AddAction("Lock", ActionFrom(R"({"type": "DisableNavigation"})"));
    m->AddTransition("Lock", "FINISHED", "Move");
    m->AddState("Move");
    m->AddAction("Move", ActionFrom(R"({"type": "GoToNextStep"})"));
    m->AddTransition("Move", "FINISHED", "Watch");
    m->AddState("Watch");
    m->AddAction("Watch", ActionFrom(ArriveBoth));
    // A single step carries the machine through Lock and Move into Watch, because both actions
    // finish as they are entered.
    t.Step();
    EXPECT_EQ(m->CurrentState(), "Watch");
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "GoToNextStep in Story: Move: no step sequencer in the scene"));
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "ArriveAtStep in Story: Watch: no step sequencer in the scene"));
}

// Runs the steps 0, 1, 2, 1 through a machine read from scene data: arriving at 2 from below leads
// to Talk, and going back from 2 leads to Watch again.
TEST(StepActions, ListenersReadFromSceneDataReactToTheStory) {
    StoryWorld s;
    s.Load(
        R"([{"name": "Story", "components": [{"type": "StateMachine", "Name": "Story", "StartState": "Watch",
      "States": [
        {"Name": "Watch", "Actions": [
          {"type": "ArriveAtStep", "step": 2, "direction": "ForwardOnly", "machineEvent": "Arrived"}],
         "Transitions": [{"Event": "Arrived", "To": "Talk"}]},
        {"Name": "Talk", "Actions": [{"type": "LeaveStep", "step": 2, "backwardEvent": "Back"}],
         "Transitions": [{"Event": "Back", "To": "Watch"}]}]}]}])");
    auto* m = s.W().FindObject("Story")->Get<StateMachine>();
    s.t.Step();
    s.sequencer->IncrementStep();
    EXPECT_EQ(m->CurrentState(), "Watch");
    s.sequencer->IncrementStep();
    EXPECT_EQ(m->CurrentState(), "Talk");
    s.sequencer->DecrementStep();
    EXPECT_EQ(m->CurrentState(), "Watch");
    EXPECT_EQ(s.t.Log.Count(LogLevel::Error), 0);
}

} // namespace
} // namespace pw::game
