/*
 * Runs state machines through frames and events and checks which state they rest in and in what
 * order their actions are entered and left. Machines are read from JSON with LoadObjects or built
 * in code with Make and Probe, then started by a Step or by a first event. Each ProbeAction writes
 * its enter and exit lines through one static pointer into the fixture's journal, so the lines of
 * several machines mix there in the order they happened. Flags on a probe, such as SendOnEnter,
 * have to be set before the machine starts, because entering the state reads them.
 */
#include "FsmTestSupport.h"

#include "platform/core/DesignerEvent.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

using test::ProbeAction;
using Lines = std::vector<std::string>;

// Gives each test its own world and an empty journal. No test that builds its machine in code sets
// StartState, so the state named first, by Probe, AddState or AddTransition, is the one the
// machine starts in.
class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override { ProbeAction::Journal = &journal; }
    // The pointer is static and outlives the fixture, so it is cleared here. The order matters
    // too: journal is declared after t and is destroyed before it, so an exit hook that ran while
    // the world is torn down would otherwise write into a dead vector.
    void TearDown() override { ProbeAction::Journal = nullptr; }

    // A machine built in code on a new object; states are added by the test.
    StateMachine* Make(const std::string& objectName) { return t.Make(objectName)->Add<StateMachine>(); }
    // The label is set after AddAction, so it replaces whatever the action started with. The
    // pointer is returned so that a test can set more flags before the first frame, or call Finish
    // and read Frames later.
    ProbeAction* Probe(StateMachine* m, const std::string& state, const std::string& label) {
        ProbeAction* p = m->AddAction<ProbeAction>(state);
        p->Label = label;
        return p;
    }

    test::TestWorld t;
    Lines journal;
};

TEST_F(StateMachineTest, MovesAlongStateAndGlobalTransitionsReadFromData) {
    test::LoadObjects(t, R"([{"name": "Story", "components": [{"type": "StateMachine", "Name": "Scene",
      "StartState": "Idle",
      "States": [
        {"Name": "Idle", "Actions": [{"type": "ProbeAction", "Label": "idle"}],
         "Transitions": [{"Event": "Go", "To": "Talk"}]},
        {"Name": "Talk", "Actions": [{"type": "ProbeAction", "Label": "talk"}],
         "Transitions": [{"Event": "Back", "To": "Idle"}]},
        {"Name": "Done", "Actions": []}
      ],
      "GlobalTransitions": [{"Event": "EndGameExternal", "To": "Done"}]}]}])");
    StateMachine* m = t.TheWorld.FindObject("Story")->Get<StateMachine>();
    ASSERT_NE(m, nullptr);
    // Loading alone does not start the machine: the current state stays empty until the first
    // frame.
    EXPECT_EQ(m->CurrentState(), "");
    t.Step();
    EXPECT_EQ(m->CurrentState(), "Idle");

    m->SendEvent("Back"); // Idle has no such transition
    EXPECT_EQ(m->CurrentState(), "Idle");
    m->SendEvent("Go");
    EXPECT_EQ(m->CurrentState(), "Talk");
    m->SendEvent("Go");
    EXPECT_EQ(m->CurrentState(), "Talk");
    m->SendEvent("EndGameExternal");
    EXPECT_EQ(m->CurrentState(), "Done");
    // The two ignored events left no lines. Done has no actions, so the journal ends with the exit
    // of talk, although the machine did move on.
    EXPECT_EQ(journal, (Lines{"enter idle", "exit idle", "enter talk", "exit talk"}));
}

TEST_F(StateMachineTest, FinishedMovesOnOnlyOnceEveryActionOfTheStateHasFinished) {
    StateMachine* m = Make("Holder");
    ProbeAction* first = Probe(m, "A", "first");
    ProbeAction* second = Probe(m, "A", "second");
    m->AddTransition("A", "FINISHED", "Empty");
    // A state without actions is finished as soon as it is entered.
    m->AddTransition("Empty", "FINISHED", "End");
    Probe(m, "End", "end");
    t.Step();
    EXPECT_EQ(m->CurrentState(), "A");
    // One of two actions has finished, and the whole frame after it gives a wrong early move the
    // chance to show.
    first->Finish();
    t.Step();
    EXPECT_EQ(m->CurrentState(), "A");
    // The last Finish moves the machine within the call, with no Step between: A is left for
    // Empty, Empty has nothing to wait for and finishes at once, and End is entered.
    second->Finish();
    EXPECT_EQ(m->CurrentState(), "End");
}

TEST_F(StateMachineTest, EventSentWhileEnteringWaitsUntilEveryActionIsEntered) {
    StateMachine* m = Make("Holder");
    // Sent from a1's enter hook, when a2 is not entered yet. Moving at once would call a2's exit
    // without its enter, or skip a2 altogether; the expected journal has both enters before the
    // first exit.
    Probe(m, "A", "a1")->SendOnEnter = "Next";
    Probe(m, "A", "a2");
    m->AddTransition("A", "Next", "B");
    Probe(m, "B", "b");
    t.Step();
    EXPECT_EQ(m->CurrentState(), "B");
    EXPECT_EQ(journal, (Lines{"enter a1", "enter a2", "exit a1", "exit a2", "enter b"}));
}

TEST_F(StateMachineTest, FinishedOfAStateAlreadyLeftIsDropped) {
    StateMachine* m = Make("Holder");
    ProbeAction* a = Probe(m, "A", "a");
    a->SendOnEnter = "Go";
    // Both events come from the one enter hook: "Go" takes the machine to B, and then the FINISHED
    // that belonged to A is still waiting.
    a->FinishOnEnter = true; // queues FINISHED after "Go"
    m->AddTransition("A", "Go", "B");
    m->AddTransition("A", "FINISHED", "C");
    Probe(m, "B", "b");
    // This is the trap: if A's late FINISHED were handed to B, the machine would end in C. The
    // probe in B never finishes, so B sends no FINISHED of its own that could hide the difference.
    m->AddTransition("B", "FINISHED", "C");
    m->AddState("C");
    t.Step(2);
    EXPECT_EQ(m->CurrentState(), "B");
}

// A transition from a state to itself is a real move: the actions are left and entered once more,
// not skipped because the name is the same.
TEST_F(StateMachineTest, ReenteringTheCurrentStateExitsAndEntersItAgain) {
    StateMachine* m = Make("Holder");
    Probe(m, "A", "a");
    m->AddTransition("A", "Again", "A");
    t.Step();
    m->SendEvent("Again");
    EXPECT_EQ(journal, (Lines{"enter a", "exit a", "enter a"}));
}

TEST_F(StateMachineTest, EventBeforeTheFirstFrameStartsTheMachineFirst) {
    StateMachine* m = Make("Holder");
    Probe(m, "A", "a");
    Probe(m, "B", "b");
    m->AddTransition("A", "Go", "B");
    // No frame has run yet. The event must not be lost, so the machine enters A first and then
    // takes "Go" from there, which is why the journal opens with "enter a".
    m->SendEvent("Go");
    EXPECT_EQ(m->CurrentState(), "B");
    // The first frame must not start the machine a second time; the journal would then hold
    // another enter.
    t.Step();
    EXPECT_EQ(journal, (Lines{"enter a", "exit a", "enter b"}));
}

TEST_F(StateMachineTest, RunsOnFrameOfUnfinishedActionsOfTheCurrentStateOnly) {
    StateMachine* m = Make("Holder");
    ProbeAction* waiting = Probe(m, "A", "waiting");
    ProbeAction* done = Probe(m, "A", "done");
    done->FinishOnEnter = true;
    ProbeAction* other = Probe(m, "B", "other");
    t.Step(3);
    // Three steps give three frames, so the frame in which the state is entered already runs
    // OnFrame.
    EXPECT_EQ(waiting->Frames, 3);
    // It finished inside its enter hook, before any OnFrame, so it gets none even though its state
    // is still the current one.
    EXPECT_EQ(done->Frames, 0);
    EXPECT_EQ(other->Frames, 0);
}

TEST_F(StateMachineTest, BroadcastReachesEveryActiveMachineOfTheLoadedScenes) {
    auto build = [&](Object* o) {
        StateMachine* m = o->Add<StateMachine>();
        m->AddState("A");
        m->AddTransition("A", "Go", "B");
        m->AddState("B");
        return m;
    };
    StateMachine* here = build(t.Make("Here"));
    Scene* other = t.TheWorld.Scenes().Create("Other");
    StateMachine* there = build(t.TheWorld.CreateObject("There", nullptr, other));
    Object* sleeping = t.Make("Sleeping");
    StateMachine* off = build(sleeping);
    // Switched off before the first frame, so this machine never starts. Its state is empty after
    // the broadcast as well, which shows that the event did not start it either.
    sleeping->SetActive(false);
    t.Step();

    StateMachine::Broadcast(t.TheWorld, "Go");
    EXPECT_EQ(here->CurrentState(), "B");
    EXPECT_EQ(there->CurrentState(), "B");
    EXPECT_EQ(off->CurrentState(), "");
}

TEST_F(StateMachineTest, DesignerCallsSendAndBroadcastThroughTheMachinesOperations) {
    auto build = [&](const char* name) {
        StateMachine* m = Make(name);
        // Neither A nor B is added by name here: adding a transition is enough to make the state
        // it leaves from.
        m->AddTransition("A", "Go", "B");
        m->AddTransition("B", "All", "C");
        m->AddState("C");
        return m;
    };
    StateMachine* first = build("First");
    StateMachine* second = build("Second");
    t.Step();
    DesignerEvent button;
    button.Calls.push_back(
        DesignerCall{Ref<Object>(&first->GetObject()), "StateMachine", "SendEvent", {"Go"}, true});
    // The call names one object, so the second machine, which has the same transition, has to stay
    // in A.
    button.Raise();
    EXPECT_EQ(first->CurrentState(), "B");
    EXPECT_EQ(second->CurrentState(), "A");

    // Brings the second machine to B as well, since "All" leads on from B alone.
    second->SendEvent("Go");
    // Invoked on the first object, yet it must move both machines: the object is just where the
    // operation is found, not the limit of who hears it.
    EXPECT_TRUE(InvokeOperation(&first->GetObject(), "StateMachine", "BroadcastEvent", {"All"}, "test"));
    EXPECT_EQ(first->CurrentState(), "C");
    EXPECT_EQ(second->CurrentState(), "C");
}

TEST_F(StateMachineTest, DisablingExitsTheStateIgnoresEventsAndEnablingReentersIt) {
    StateMachine* m = Make("Holder");
    Probe(m, "A", "a");
    m->AddTransition("A", "Go", "B");
    t.Step();
    m->SetEnabled(false);
    m->SendEvent("Go");
    // A disabled machine has left its actions but keeps the name of its state. That name is what
    // enabling it enters again.
    EXPECT_EQ(m->CurrentState(), "A");
    m->SetEnabled(true);
    EXPECT_EQ(journal, (Lines{"enter a", "exit a", "enter a"}));
}

TEST_F(StateMachineTest, TraceLogsEveryEventWithTheMachineName) {
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.Trace = true;
    // Options are handed over when a world is made, so tracing needs a world of its own beside the
    // fixture's.
    test::TestWorld traced(options);
    StateMachine* named = traced.Make("Chat")->Add<StateMachine>();
    named->Name = "Phone";
    named->AddState("A");
    StateMachine* unnamed = traced.Make("Splinter")->Add<StateMachine>();
    unnamed->AddState("A");
    traced.Step();
    // Neither state has a transition for its event: the trace logs what was sent, whether or not
    // it moves the machine.
    named->SendEvent("StartExternal");
    unnamed->SendEvent("EndGameExternal");
    EXPECT_TRUE(traced.Log.Has(LogLevel::Log, "machine-event: Phone: StartExternal"));
    // Without a Name, the machine is called after its object.
    EXPECT_TRUE(traced.Log.Has(LogLevel::Log, "machine-event: Splinter: EndGameExternal"));
}

TEST_F(StateMachineTest, ActionsFromDataGetTheirResetDefaultsAndBadActionsAreReported) {
    test::LoadObjects(t, R"([{"name": "Story", "components": [{"type": "StateMachine", "StartState": "A",
      "States": [{"Name": "A", "Actions": [{"type": "Nope"}, {"type": "ProbeAction", "FinishOnEnter": true}]}]}]}])");
    // The message leads from the file through the object to the field, so a designer can find the
    // entry. The bad action is left out and the rest of the state is kept.
    EXPECT_TRUE(t.Log.Has(
        LogLevel::Error,
        "Scene.json: Story: StateMachine.States.Actions: unknown state-machine action type 'Nope'"));
    t.Step();
    // The readable action still runs, with the label its Reset gives.
    EXPECT_EQ(journal, (Lines{"enter probe"}));
}

TEST_F(StateMachineTest, StatesThatLeadIntoEachOtherForeverAreStoppedWithAnError) {
    StateMachine* m = Make("Holder");
    m->Name = "Loop";
    // Neither state has an action, so each finishes on entry and sends the machine to the other.
    // Without a bound on the events handled in one go, the Step below would never return.
    m->AddTransition("A", "FINISHED", "B");
    m->AddTransition("B", "FINISHED", "A");
    t.Step();
    EXPECT_TRUE(t.Log.Has(LogLevel::Error,
                          "StateMachine Loop: more than 1000 events handled at once, stopping "
                          "(do states lead into each other forever?)"));
    t.Step(); // and the game goes on
}

TEST_F(StateMachineTest, ClonedMachineRunsActionsOfItsOwn) {
    test::LoadObjects(t, R"([{"name": "Story", "components": [{"type": "StateMachine", "StartState": "A",
      "States": [{"Name": "A", "Actions": [{"type": "ProbeAction", "Label": "a"}],
                  "Transitions": [{"Event": "Go", "To": "B"}]}, {"Name": "B"}]}]}])");
    Object* source = t.TheWorld.FindObject("Story");
    // Cloned before the first frame, so neither machine has started and both enter A in the Step
    // that follows.
    Object* copy = t.TheWorld.Clone(*source, Vec3(0), Quat(1, 0, 0, 0));
    t.Step();
    copy->Get<StateMachine>()->SendEvent("Go");
    EXPECT_EQ(source->Get<StateMachine>()->CurrentState(), "A");
    EXPECT_EQ(copy->Get<StateMachine>()->CurrentState(), "B");
    // Two enters, one for each machine, but a single exit: the event to the copy left the source's
    // action alone.
    EXPECT_EQ(journal, (Lines{"enter a", "enter a", "exit a"}));
}

TEST_F(StateMachineTest, SendEventToSendsThroughAFieldOrNamesTheEmptyFieldOnce) {
    StateMachine* m = Make("Story");
    m->AddState("Idle");
    m->AddState("Done");
    m->AddTransition("Idle", "Go", "Done");
    Object* sender = t.Make("Sender");
    // This machine stays empty. It serves as the sending component, whose type and object name
    // open the error line.
    Component* from = sender->Add<StateMachine>();
    t.Step();
    t.Log.Clear(); // the sender's own complaint of having no states

    Ref<StateMachine> set(m);
    EXPECT_TRUE(SendEventTo(set, "Go", *from, "Target"));
    EXPECT_EQ(m->CurrentState(), "Done");
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 0);

    const std::string line = "StateMachine on 'Sender': Target is not set, \"Go\" is not sent";
    Ref<StateMachine> empty;
    bool reported = false;
    // The first call logs the error and sets the flag; the second finds it set and stays silent,
    // but still returns false. That gives one error after two calls.
    EXPECT_FALSE(SendEventTo(empty, "Go", *from, "Target", &reported));
    EXPECT_FALSE(SendEventTo(empty, "Go", *from, "Target", &reported));
    EXPECT_TRUE(reported);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, line));
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 1);
    // Without a flag, every call is reported.
    SendEventTo(empty, "Go", *from, "Target");
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 2);
}

} // namespace
} // namespace pw
