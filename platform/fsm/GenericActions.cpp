/*
 * Implements ready-made actions for the states of a state machine: logging, waiting, sending
 * events, calling operations by name, and switching objects or components on and off. Describe
 * lists an action's fields under the names used in data, and ErrorCheck returns a message, or an
 * empty string when the settings are usable. The work is done in OnEnter, which in every action
 * but the wait also calls Finish, so those complete on entry. The wait can stay open and is then
 * finished from OnFrame. Where a Target is left empty, the action falls back on its own machine or
 * object; the operation call does so only if that object fits the type.
 */
#include "platform/fsm/GenericActions.h"

#include "platform/core/DesignerEvent.h"
#include "platform/core/Log.h"
#include "platform/core/NearestName.h"
#include "platform/core/World.h"
#include "platform/fsm/StateMachine.h"
#include "platform/uikit/GameEvents.h"

namespace pw {

PW_REGISTER_NAMED(LogAction, "LogAction", TypeKind::Action, MachineAction)
PW_REGISTER_NAMED(WaitAction, "WaitAction", TypeKind::Action, MachineAction)
PW_REGISTER_NAMED(SendEventAction, "SendEventAction", TypeKind::Action, MachineAction)
PW_REGISTER_NAMED(BroadcastEventAction, "BroadcastEventAction", TypeKind::Action, MachineAction)
PW_REGISTER_NAMED(GameEventAction, "GameEventAction", TypeKind::Action, MachineAction)
PW_REGISTER_NAMED(CallOperationAction, "CallOperationAction", TypeKind::Action, MachineAction)
PW_REGISTER_NAMED(SetObjectActiveAction, "SetObjectActiveAction", TypeKind::Action, MachineAction)
PW_REGISTER_NAMED(SetComponentEnabledAction, "SetComponentEnabledAction", TypeKind::Action, MachineAction)

namespace {
// Shared by the actions that are useless without an event. WaitAction does not use it, since its
// event is optional.
const char* const NoEvent = "Action sends no events!";

// Builds the prefix that tells which action a message comes from, such as "StateMachine Door:
// Open: CallOperationAction". It reads the machine, so it may only be called on an action that has
// one; here that is from OnEnter, not from ErrorCheck.
std::string Where(const MachineAction& action) {
    return "StateMachine " + action.Machine().MachineName() + ": " + action.StateName() + ": " +
           action.GetType().Name;
}
} // namespace

void LogAction::Describe(TypeBuilder<LogAction>& t) {
    t.Field("Text", &LogAction::Text);
}

void LogAction::OnEnter() {
    Log::Info(Text);
    Finish();
}

void WaitAction::Describe(TypeBuilder<WaitAction>& t) {
    t.Field("Seconds", &WaitAction::Seconds)
        .Field("Event", &WaitAction::Event)
        .As(FieldRole::SendsEvent())
        .Field("RealTime", &WaitAction::RealTime);
}

void WaitAction::Reset() {
    Seconds = 1.0f;
    Event.clear();
    RealTime = false;
}

std::string WaitAction::ErrorCheck() const {
    return Seconds < 0.0f ? "Seconds must not be negative" : "";
}

// Both the start and the later readings go through here, so they must come from the same clock.
// Changing RealTime during a wait would subtract a time of one clock from a time of the other.
double WaitAction::Now() const {
    const Time& time = GetWorld().GetTime();
    return RealTime ? time.RealTime : time.GameTime;
}

void WaitAction::OnEnter() {
    _start = Now();
    // A wait of zero or less ends on entry, without needing a frame.
    if (Seconds <= 0.0f) {
        Done();
    }
}

// Compares with the start time instead of counting down. With Seconds at 1, ten frames of 0.1 can
// add up to 0.9999999999999999; the tolerance lets the wait end on that tenth frame and not one
// later.
void WaitAction::OnFrame() {
    // A small tolerance: frame times add up with rounding.
    if (Now() - _start + 1e-9 >= Seconds) {
        Done();
    }
}

void WaitAction::Done() {
    // An empty Event is valid: the wait then just finishes.
    if (!Event.empty()) {
        SendEvent(Event);
    }
    Finish();
}

void SendEventAction::Describe(TypeBuilder<SendEventAction>& t) {
    t.Field("Event", &SendEventAction::Event)
        .As(FieldRole::SendsEventTo("Target", true))
        .Field("Target", &SendEventAction::Target)
        .Field("Delay", &SendEventAction::Delay);
}

void SendEventAction::Reset() {
    Event.clear();
    Target = nullptr;
    Delay = 0.0f;
}

std::string SendEventAction::ErrorCheck() const {
    return Event.empty() ? NoEvent : "";
}

// An empty Target means the machine this action runs in. Finish follows at once even when Delay is
// positive, so the action does not stay open until the delayed event arrives. A zero or negative
// Delay sends directly.
void SendEventAction::OnEnter() {
    StateMachine* target = Target.Get() != nullptr ? Target.Get() : &Machine();
    if (Delay > 0.0f) {
        target->SendEventLater(Event, Delay);
    } else {
        target->SendEvent(Event);
    }
    Finish();
}

void BroadcastEventAction::Describe(TypeBuilder<BroadcastEventAction>& t) {
    t.Field("Event", &BroadcastEventAction::Event).As(FieldRole::BroadcastsEvent());
}

std::string BroadcastEventAction::ErrorCheck() const {
    return Event.empty() ? NoEvent : "";
}

void BroadcastEventAction::OnEnter() {
    StateMachine::Broadcast(GetWorld(), Event);
    Finish();
}

void GameEventAction::Describe(TypeBuilder<GameEventAction>& t) {
    t.Field("Event", &GameEventAction::Event);
}

std::string GameEventAction::ErrorCheck() const {
    return Event.empty() ? NoEvent : "";
}

void GameEventAction::OnEnter() {
    // Get makes the service on first use, so the event can be sent even if nothing has asked for
    // GameEvents before.
    GetWorld().Get<GameEvents>().Send(Event);
    Finish();
}

void CallOperationAction::Describe(TypeBuilder<CallOperationAction>& t) {
    // Spelt as designer calls are; their lower-case keys are read too (not "type", which names
    // the action itself).
    t.IsCall()
        .Field("Target", &CallOperationAction::Target)
        .AlsoReads("target")
        .Field("Type", &CallOperationAction::Type)
        .Field("Method", &CallOperationAction::Method)
        .AlsoReads("method")
        .Field("Args", &CallOperationAction::Args)
        .AlsoReads("args");
}

void CallOperationAction::Reset() {
    Target = nullptr;
    Type.clear();
    Method.clear();
    Args.clear();
}

// Checks from the outside in: names given, type known, method known, argument count, then each
// argument's value. Each step relies on the one before, and only the first problem is returned.
std::string CallOperationAction::ErrorCheck() const {
    if (Type.empty() || Method.empty()) {
        return "Action calls no operation!";
    }
    // "Object" is not looked up as a component type; its two operations are named here, so this
    // case must return before the registry search.
    if (Type == "Object") {
        return Method == "SetActive" || Method == "Destroy" ? "" : "objects have no operation " + Method;
    }
    const TypeInfo* type = TypeRegistry::Find(Type);
    if (type == nullptr || type->Kind != TypeKind::Component) {
        return "unknown component type " + Type + DidYouMeanType(Type, TypeKind::Component);
    }
    const MethodInfo* method = type->FindMethod(Method);
    if (method == nullptr) {
        return Type + " has no operation " + Method + DidYouMeanOperation(Method, *type);
    }
    // With two parameters declared and one argument given, the message ends "takes 2 argument(s),
    // 1 given".
    if (method->ParamTypes.size() != Args.size()) {
        return Type + "." + Method + " takes " + std::to_string(method->ParamTypes.size()) +
               " argument(s), " + std::to_string(Args.size()) + " given";
    }
    std::vector<std::string> problems;
    ReadContext rc;
    rc.Errors = &problems;
    // The check can run on an action that has no machine yet, and the world is reached only when
    // there is one; otherwise the arguments are read with a null world.
    rc.TheWorld = HasMachine() ? &GetWorld() : nullptr;
    if (!CheckCallArguments(*method, Args, rc)) {
        return Type + "." + Method + ": " + (problems.empty() ? "bad arguments" : problems.front());
    }
    return {};
}

// Picks the target in three steps: the Target field, then the own object for "Object" calls, then
// the own object if it carries a component of Type. If none fits, target stays null and is passed
// on to InvokeOperation along with the text that names this action.
void CallOperationAction::OnEnter() {
    Object* target = Target.Get();
    if (target == nullptr && Type == "Object") {
        target = &GetObject();
    } else if (target == nullptr) {
        const TypeInfo* type = TypeRegistry::Find(Type);
        if (type != nullptr && GetObject().Get(*type) != nullptr) {
            target = &GetObject();
        }
    }
    InvokeOperation(target, Type, Method, Args, Where(*this));
    Finish();
}

void SetObjectActiveAction::Describe(TypeBuilder<SetObjectActiveAction>& t) {
    t.Field("Target", &SetObjectActiveAction::Target).Field("Active", &SetObjectActiveAction::Active);
}

void SetObjectActiveAction::Reset() {
    Target = nullptr;
    Active = true;
}

// The target is settled before Finish, so SetActive works on a pointer already chosen, whatever
// finishing does to the state.
void SetObjectActiveAction::OnEnter() {
    Object* target = Target.Get() != nullptr ? Target.Get() : &GetObject();
    // Finished first: deactivating the own object exits this state.
    Finish();
    target->SetActive(Active);
}

void SetComponentEnabledAction::Describe(TypeBuilder<SetComponentEnabledAction>& t) {
    t.Field("Target", &SetComponentEnabledAction::Target)
        .Field("Type", &SetComponentEnabledAction::Type)
        .Field("Enabled", &SetComponentEnabledAction::Enabled);
}

void SetComponentEnabledAction::Reset() {
    Target = nullptr;
    Type.clear();
    Enabled = true;
}

std::string SetComponentEnabledAction::ErrorCheck() const {
    const TypeInfo* type = TypeRegistry::Find(Type);
    return type == nullptr || type->Kind != TypeKind::Component ? "unknown component type '" + Type + "'"
                                                                : "";
}

// An unknown type and a type the target does not carry both leave component null and log the same
// error. Finish is called in either case, so a missing component does not keep the action open.
void SetComponentEnabledAction::OnEnter() {
    Object* target = Target.Get() != nullptr ? Target.Get() : &GetObject();
    const TypeInfo* type = TypeRegistry::Find(Type);
    Component* component = type != nullptr ? target->Get(*type) : nullptr;
    if (component == nullptr) {
        Log::Error(Where(*this) + ": no " + Type + " on " + target->Path());
    } else {
        component->SetEnabled(Enabled);
    }
    Finish();
}

} // namespace pw
