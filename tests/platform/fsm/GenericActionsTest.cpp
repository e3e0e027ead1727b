#include "FsmTestSupport.h"

#include "platform/fsm/GenericActions.h"
#include "platform/uikit/GameEvents.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// A designer target with an operation that takes arguments.
class FsmDoor : public Component {
    PW_TYPE(FsmDoor)
public:
    float Speed = 0.0f;
    std::string Mode;
    int Opened = 0;
    static void Describe(TypeBuilder<FsmDoor>& t) { t.Method("Open", &FsmDoor::Open); }
    void Open(float speed, std::string mode) {
        Speed = speed;
        Mode = std::move(mode);
        ++Opened;
    }
};
PW_COMPONENT(FsmDoor, Component)

StateMachine* MachineOf(test::TestWorld& t, const char* object) {
    return t.TheWorld.FindObject(object)->Get<StateMachine>();
}

TEST(GenericActions, CallOperationActionCallsTheOperationWithItsArguments) {
    test::TestWorld t;
    test::LoadObjects(t, R"([
      {"name": "Door", "id": "door", "components": [{"type": "FsmDoor"}]},
      {"name": "Story", "components": [{"type": "FsmDoor"}, {"type": "StateMachine", "StartState": "A",
        "States": [{"Name": "A", "Actions": [
          {"type": "CallOperationAction", "Target": "#door", "Type": "FsmDoor", "Method": "Open", "Args": [1.5, "fast"]},
          {"type": "CallOperationAction", "Type": "FsmDoor", "Method": "Open", "Args": [2, "own"]}]}]}]}])");
    t.Step();
    FsmDoor* door = t.TheWorld.FindObject("Door")->Get<FsmDoor>();
    FsmDoor* own = t.TheWorld.FindObject("Story")->Get<FsmDoor>();
    EXPECT_EQ(door->Opened, 1);
    EXPECT_FLOAT_EQ(door->Speed, 1.5f);
    EXPECT_EQ(door->Mode, "fast");
    // Without a target the component on the machine's own object is called.
    EXPECT_EQ(own->Opened, 1);
    EXPECT_EQ(own->Mode, "own");
}

TEST(GenericActions, CallThatCannotBeMadeIsReportedAndTheStateStillFinishes) {
    test::TestWorld t;
    test::LoadObjects(t, R"([
      {"name": "Door", "id": "door", "components": [{"type": "FsmDoor"}]},
      {"name": "Story", "components": [{"type": "StateMachine", "Name": "Scene", "StartState": "A",
        "States": [{"Name": "A", "Actions": [{"type": "CallOperationAction", "Target": "#door", "Type": "FsmDoor",
                                              "Method": "Open", "Args": [1.5]}],
                    "Transitions": [{"Event": "FINISHED", "To": "B"}]}, {"Name": "B"}]}]}])");
    t.Step();
    EXPECT_TRUE(t.Log.Has(
        LogLevel::Error,
        "StateMachine Scene: A: CallOperationAction: Door: FsmDoor.Open: expects 2 argument(s), got 1"));
    EXPECT_EQ(t.TheWorld.FindObject("Door")->Get<FsmDoor>()->Opened, 0);
    EXPECT_EQ(MachineOf(t, "Story")->CurrentState(), "B");
}

struct WaitCase {
    bool RealTime;
    float TimeScale;
    bool Moves;
};

class WaitActionTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitActionTest, SendsItsEventOnceItsSecondsHavePassed) {
    test::TestWorld t;
    StateMachine* m = t.Make("Story")->Add<StateMachine>();
    auto* wait = m->AddAction<WaitAction>("A");
    wait->Seconds = 0.5f;
    wait->Event = "Done";
    wait->RealTime = GetParam().RealTime;
    m->AddTransition("A", "Done", "B");
    m->AddState("B");
    t.TheWorld.GetTime().TimeScale = GetParam().TimeScale;
    t.StepSeconds(0.4);
    EXPECT_EQ(m->CurrentState(), "A");
    t.StepSeconds(0.15);
    EXPECT_EQ(m->CurrentState(), GetParam().Moves ? "B" : "A");
}

INSTANTIATE_TEST_SUITE_P(Clocks, WaitActionTest,
                         ::testing::Values(WaitCase{false, 1.0f, true}, WaitCase{true, 0.0f, true},
                                           WaitCase{false, 0.0f, false}));

TEST(GenericActions, SendEventActionReachesAnotherMachineAfterItsDelay) {
    test::TestWorld t;
    test::LoadObjects(t, R"([
      {"name": "Receiver", "id": "receiver", "components": [{"type": "StateMachine", "StartState": "A",
        "States": [{"Name": "A", "Transitions": [{"Event": "Go", "To": "B"}]}, {"Name": "B"}]}]},
      {"name": "Sender", "components": [{"type": "StateMachine", "StartState": "A",
        "States": [{"Name": "A", "Actions": [
            {"type": "SendEventAction", "Event": "Go", "Target": "#receiver", "Delay": 0.25},
            {"type": "SendEventAction", "Event": "Self"}],
          "Transitions": [{"Event": "Self", "To": "Sent"}]}, {"Name": "Sent"}]}]}])");
    t.Step();
    EXPECT_EQ(MachineOf(t, "Sender")->CurrentState(), "Sent");
    t.StepSeconds(0.2);
    EXPECT_EQ(MachineOf(t, "Receiver")->CurrentState(), "A");
    t.StepSeconds(0.1);
    EXPECT_EQ(MachineOf(t, "Receiver")->CurrentState(), "B");
}

TEST(GenericActions, DesignerActionsActOnEnterAndFinish) {
    test::TestWorld t;
    std::vector<std::string> gameEvents;
    t.TheWorld.Get<GameEvents>().Subscribe([&](const std::string& name) { gameEvents.push_back(name); });
    test::LoadObjects(t, R"([
      {"name": "Lamp", "id": "lamp"},
      {"name": "Door", "id": "door", "components": [{"type": "FsmDoor"}]},
      {"name": "Listener", "components": [{"type": "StateMachine", "StartState": "Asleep",
        "States": [{"Name": "Asleep", "Transitions": [{"Event": "Wake", "To": "Awake"}]}, {"Name": "Awake"}]}]},
      {"name": "Story", "components": [{"type": "StateMachine", "StartState": "A",
        "States": [{"Name": "A", "Actions": [
            {"type": "LogAction", "Text": "Scene starts"},
            {"type": "GameEventAction", "Event": "LoadUI"},
            {"type": "SetObjectActiveAction", "Target": "#lamp", "Active": false},
            {"type": "SetComponentEnabledAction", "Target": "#door", "Type": "FsmDoor", "Enabled": false},
            {"type": "BroadcastEventAction", "Event": "Wake"}],
          "Transitions": [{"Event": "FINISHED", "To": "Done"}]}, {"Name": "Done"}]}]}])");
    // The listener starts first, so the broadcast finds it running.
    t.Step();
    EXPECT_TRUE(t.Log.Has(LogLevel::Log, "Scene starts"));
    EXPECT_EQ(gameEvents, (std::vector<std::string>{"LoadUI"}));
    EXPECT_FALSE(t.TheWorld.FindObject("Lamp", true)->ActiveSelf());
    EXPECT_FALSE(t.TheWorld.FindObject("Door")->Get<FsmDoor>()->IsEnabled());
    EXPECT_EQ(MachineOf(t, "Listener")->CurrentState(), "Awake");
    EXPECT_EQ(MachineOf(t, "Story")->CurrentState(), "Done");
}

} // namespace
} // namespace pw
