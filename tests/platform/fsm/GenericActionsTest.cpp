/*
 * Runs ready-made state actions inside small scenes and checks what they leave behind in
 * components, in the log and in the current state of the machines. Most tests load JSON objects
 * into a fresh TestWorld, step it so that the start state is entered, and then look objects up by
 * name; the wait test builds its machine in code. The components declared first are call targets
 * that record what reaches them, which works because Describe publishes their methods under the
 * names used in the JSON. Loading has to come before stepping, since the actions do their work
 * once the state is entered.
 */
#include "FsmTestSupport.h"

#include "platform/core/Asset.h"
#include "platform/core/DesignerEvent.h"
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
    // The name given here is what "Method": "Open" in the data is matched against. The number of
    // arguments a call must bring follows from the signature: two, a float and a string.
    static void Describe(TypeBuilder<FsmDoor>& t) { t.Method("Open", &FsmDoor::Open); }
    void Open(float speed, std::string mode) {
        Speed = speed;
        Mode = std::move(mode);
        // Speed and Mode would look the same after one call or two, so the count is what tells a
        // single call from a repeated one.
        ++Opened;
    }
};
PW_COMPONENT(FsmDoor, Component)

// A designer target whose operation takes an asset, and a button that raises a designer event.
class FsmStamp : public Component {
    PW_TYPE(FsmStamp)
public:
    std::vector<std::string> Stamped;
    static void Describe(TypeBuilder<FsmStamp>& t) { t.Method("Stamp", &FsmStamp::Stamp); }
    void Stamp(const AssetRef<Template>& shape, float size) {
        // The size is cut to a whole number to give a line that compares exactly: the star asset
        // with size 2.0 becomes "templates/Star.json 2". An empty reference is written as "none"
        // instead of being dereferenced.
        Stamped.push_back((shape ? shape->Path() : std::string("none")) + " " + std::to_string(int(size)));
    }
};
PW_COMPONENT(FsmStamp, Component)

class FsmButton : public Component {
    PW_TYPE(FsmButton)
public:
    // Filled from the JSON array of calls under "OnPress"; the test raises it by hand in place of
    // a real press.
    DesignerEvent OnPress;
    static void Describe(TypeBuilder<FsmButton>& t) { t.Field("OnPress", &FsmButton::OnPress); }
};
PW_COMPONENT(FsmButton, Component)

StateMachine* MachineOf(test::TestWorld& t, const char* object) {
    // The lookup result is dereferenced without a check, so the name must belong to an object the
    // test has loaded.
    return t.TheWorld.FindObject(object)->Get<StateMachine>();
}

TEST(GenericActions, CallOperationActionCallsTheOperationWithItsArguments) {
    test::TestWorld t;
    // Both objects carry an FsmDoor, so the component type alone does not say which one is meant.
    // The first action picks Door through its id; the second leaves Target out.
    test::LoadObjects(t, R"([
      {"name": "Door", "id": "door", "components": [{"type": "FsmDoor"}]},
      {"name": "Story", "components": [{"type": "FsmDoor"}, {"type": "StateMachine", "StartState": "A",
        "States": [{"Name": "A", "Actions": [
          {"type": "CallOperationAction", "Target": "#door", "Type": "FsmDoor", "Method": "Open", "Args": [1.5, "fast"]},
          {"type": "CallOperationAction", "Type": "FsmDoor", "Method": "Open", "Args": [2, "own"]}]}]}]}])");
    t.Step();
    FsmDoor* door = t.TheWorld.FindObject("Door")->Get<FsmDoor>();
    FsmDoor* own = t.TheWorld.FindObject("Story")->Get<FsmDoor>();
    // A count of exactly one also shows that the action without a target did not reach Door, which
    // would have made it two.
    EXPECT_EQ(door->Opened, 1);
    EXPECT_FLOAT_EQ(door->Speed, 1.5f);
    EXPECT_EQ(door->Mode, "fast");
    // Without a target the component on the machine's own object is called.
    EXPECT_EQ(own->Opened, 1);
    EXPECT_EQ(own->Mode, "own");
}

TEST(GenericActions, CallThatCannotBeMadeIsReportedAndTheStateStillFinishes) {
    test::TestWorld t;
    // Open takes two arguments and Args holds one, so the call fails on the count. B can be
    // reached only through FINISHED, which makes arriving there the proof that a failed call does
    // not hold up the state.
    test::LoadObjects(t, R"([
      {"name": "Door", "id": "door", "components": [{"type": "FsmDoor"}]},
      {"name": "Story", "components": [{"type": "StateMachine", "Name": "Scene", "StartState": "A",
        "States": [{"Name": "A", "Actions": [{"type": "CallOperationAction", "Target": "#door", "Type": "FsmDoor",
                                              "Method": "Open", "Args": [1.5]}],
                    "Transitions": [{"Event": "FINISHED", "To": "B"}]}, {"Name": "B"}]}]}])");
    t.Step();
    // The message narrows down from the outside: machine name, state, action type, target object,
    // operation and last the reason.
    EXPECT_TRUE(t.Log.Has(
        LogLevel::Error,
        "StateMachine Scene: A: CallOperationAction: Door: FsmDoor.Open: expects 2 argument(s), got 1"));
    EXPECT_EQ(t.TheWorld.FindObject("Door")->Get<FsmDoor>()->Opened, 0);
    EXPECT_EQ(MachineOf(t, "Story")->CurrentState(), "B");
}

TEST(GenericActions, CallsFromSceneDataPassAssetsByTheirPath) {
    test::TestWorld t;
    // The asset is added under its path before the objects are read, so the path in the arguments
    // can be found both while reading and at the call.
    auto star = std::make_shared<Template>();
    star->Data = Value::parse(R"({"name": "Star"})");
    t.TheWorld.Assets().Add("templates/Star.json", star);
    test::LoadObjects(t, R"([
      {"name": "Stamp", "id": "stamp", "components": [{"type": "FsmStamp"}]},
      {"name": "Button", "components": [{"type": "FsmButton", "OnPress": [
        {"target": "#stamp", "type": "FsmStamp", "method": "Stamp", "args": ["templates/Star.json", 2]}]}]},
      {"name": "Story", "components": [{"type": "StateMachine", "Name": "Scene", "StartState": "A",
        "States": [{"Name": "A", "Actions": [{"type": "CallOperationAction", "Target": "#stamp",
          "Type": "FsmStamp", "Method": "Stamp", "Args": ["templates/Star.json", 1]}]}]}]}])");
    t.Step();
    // The machine has already stamped size 1 during the step, so this call comes second. The
    // comparison below depends on that order.
    t.TheWorld.FindObject("Button")->Get<FsmButton>()->OnPress.Raise();
    FsmStamp* stamp = t.TheWorld.FindObject("Stamp")->Get<FsmStamp>();
    EXPECT_EQ(stamp->Stamped, (std::vector<std::string>{"templates/Star.json 1", "templates/Star.json 2"}));
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 0);
    // The counterpart of the next test: a call whose asset exists gives the check nothing to
    // report.
    EXPECT_TRUE(MachineOf(t, "Story")->Check().empty());
}

TEST(GenericActions, AMissingOrMistypedAssetArgumentIsReportedWhereItIsWritten) {
    test::TestWorld t;
    auto clip = std::make_shared<Template>();
    t.TheWorld.Assets().Add("templates/Star.json", clip);
    // Two different mistakes are planted. The button passes the number 7 where a path is needed,
    // which shows up while reading; the machine passes a proper path for which no asset was added,
    // which its check and the call report.
    test::LoadObjects(t, R"([
      {"name": "Stamp", "id": "stamp", "components": [{"type": "FsmStamp"}]},
      {"name": "Button", "components": [{"type": "FsmButton", "OnPress": [
        {"target": "#stamp", "type": "FsmStamp", "method": "Stamp", "args": [7, 2]}]}]},
      {"name": "Story", "components": [{"type": "StateMachine", "Name": "Scene", "StartState": "A",
        "States": [{"Name": "A", "Actions": [{"type": "CallOperationAction", "Target": "#stamp",
          "Type": "FsmStamp", "Method": "Stamp", "Args": ["templates/Gone.json", 1]}]}]}]}])");
    // Where the data is read: the designer call names its argument.
    EXPECT_TRUE(t.Log.HasContaining(
        LogLevel::Error, "Button: FsmButton.OnPress: argument 1: expected the path of a Template asset"));
    // The machine's check (validate) names the state, the action and the missing file.
    std::vector<std::string> problems = MachineOf(t, "Story")->Check();
    // An assertion that stops the test, because the next line reads the first element and an empty
    // list has none.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("A: CallOperationAction: FsmStamp.Stamp: argument 1: missing asset "
                               "templates/Gone.json"),
              std::string::npos)
        << problems[0];
    // The call itself is refused with the same file named, and nothing is stamped.
    t.Step();
    EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, "missing asset templates/Gone.json"));
    EXPECT_TRUE(t.TheWorld.FindObject("Stamp")->Get<FsmStamp>()->Stamped.empty());
}

// One row of the table below: the clock the wait follows, the speed of game time, and whether the
// machine should have reached B after 0.55 seconds.
struct WaitCase {
    bool RealTime;
    float TimeScale;
    bool Moves;
};

class WaitActionTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitActionTest, SendsItsEventOnceItsSecondsHavePassed) {
    test::TestWorld t;
    StateMachine* m = t.Make("Story")->Add<StateMachine>();
    // Naming the state here also creates it. As the first state of a machine without a StartState,
    // A becomes the one it starts in.
    auto* wait = m->AddAction<WaitAction>("A");
    wait->Seconds = 0.5f;
    wait->Event = "Done";
    wait->RealTime = GetParam().RealTime;
    m->AddTransition("A", "Done", "B");
    m->AddState("B");
    // Set before the first step so that the scale holds for the whole wait. At 0 game time stands
    // still, and a wait that follows it cannot run out.
    t.TheWorld.GetTime().TimeScale = GetParam().TimeScale;
    // 0.4 seconds is short of the 0.5 asked for, so A is expected in all three cases.
    t.StepSeconds(0.4);
    EXPECT_EQ(m->CurrentState(), "A");
    // Together 0.4 + 0.15 = 0.55 seconds, just past the wait.
    t.StepSeconds(0.15);
    EXPECT_EQ(m->CurrentState(), GetParam().Moves ? "B" : "A");
}

// Running game time moves on, real time moves on although game time is stopped, and stopped game
// time stays in A.
INSTANTIATE_TEST_SUITE_P(Clocks, WaitActionTest,
                         ::testing::Values(WaitCase{false, 1.0f, true}, WaitCase{true, 0.0f, true},
                                           WaitCase{false, 0.0f, false}));

TEST(GenericActions, SendEventActionReachesAnotherMachineAfterItsDelay) {
    test::TestWorld t;
    // The first action aims at the other machine with a delay; the second has no target and so
    // sends to its own machine. That moves Sender out of A at once, which means the delayed event
    // must outlive the state that sent it.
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
    // After 0.2 seconds the delay of 0.25 had not run out; another 0.1 brings the total to 0.3 and
    // past it.
    t.StepSeconds(0.1);
    EXPECT_EQ(MachineOf(t, "Receiver")->CurrentState(), "B");
}

TEST(GenericActions, DesignerActionsActOnEnterAndFinish) {
    test::TestWorld t;
    std::vector<std::string> gameEvents;
    // Subscribed before the step, because GameEventAction raises its event while A is being
    // entered and a later subscriber would miss it.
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
    // Lamp has just been switched off, so the lookup passes true to find inactive objects as well.
    EXPECT_FALSE(t.TheWorld.FindObject("Lamp", true)->ActiveSelf());
    // Here the component is disabled and not the object, so the plain lookup still finds Door.
    EXPECT_FALSE(t.TheWorld.FindObject("Door")->Get<FsmDoor>()->IsEnabled());
    EXPECT_EQ(MachineOf(t, "Listener")->CurrentState(), "Awake");
    // FINISHED needs every action of the state to be done, so reaching Done shows that none of the
    // five kept A waiting.
    EXPECT_EQ(MachineOf(t, "Story")->CurrentState(), "Done");
}

} // namespace
} // namespace pw
