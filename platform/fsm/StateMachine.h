#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/fsm/MachineAction.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// On the event Event, go to the state To.
struct MachineTransition {
    std::string Event;
    std::string To;
    static void Describe(RecordBuilder<MachineTransition>& r) {
        r.Field("Event", &MachineTransition::Event)
            .As(FieldRole::HandlesEvent())
            .Field("To", &MachineTransition::To);
    }
};

struct MachineState {
    std::string Name;
    // Entered in this order.
    std::vector<std::shared_ptr<MachineAction>> Actions;
    std::vector<MachineTransition> Transitions;
    static void Describe(RecordBuilder<MachineState>& r) {
        r.Field("Name", &MachineState::Name)
            .Field("Actions", &MachineState::Actions)
            .Field("Transitions", &MachineState::Transitions);
    }
};

// A state machine given as data in the scene:
//   {"type": "StateMachine", "Name": "Scene", "StartState": "Idle",
//    "States": [{"Name": "Idle", "Actions": [{"type": "LogAction", "Text": "hi"}],
//                "Transitions": [{"Event": "FINISHED", "To": "Next"}]}, ...],
//    "GlobalTransitions": [{"Event": "EndGameExternal", "To": "End"}]}
//
// The machine enters its start state on its first frame, or earlier when it receives an event
// before that. An event moves it along the current state's transition for that name, else along a
// global transition; an event with neither is ignored. A transition exits the current state
// (OnExit of each action), then enters the new one (OnEnter of each action in order), also when
// the new state is the current one.
//
// Order of events: an event sent while the machine is entering a state, or from an action's
// hook, waits in a queue; the queue is handled, first in first out, as soon as the entry or the
// hook returns, each event in the state current at that moment. "FINISHED" is queued when the last
// unfinished action of a state finishes (at the end of the entry for a state whose actions all
// finished on enter, or that has none) and is dropped if the machine has left that state by the
// time it is handled.
//
// A disabled machine ignores events; disabling exits the current state, enabling again re-enters
// it. With the world's Trace option on, every event the machine receives is logged as
// "machine-event: MACHINE: NAME".
class StateMachine : public Component {
    PW_TYPE(StateMachine)
public:
    static constexpr const char* FinishedEvent = "FINISHED";

    // The machine's name in logs and look-ups; empty: its object's name.
    std::string Name;
    std::string StartState;
    std::vector<MachineState> States;
    std::vector<MachineTransition> GlobalTransitions;

    static void Describe(TypeBuilder<StateMachine>& t);

    // Sends an event to every active machine of the loaded scenes, in scene order.
    static void Broadcast(World& world, const std::string& name);
    // The first active machine of the loaded scenes with that name (see MachineName), or nullptr.
    static StateMachine* Find(World& world, const std::string& name);

    void SendEvent(const std::string& name);
    // Sends the event after seconds of game time, unless the machine is destroyed first.
    void SendEventLater(const std::string& name, float seconds);
    // Broadcast in this machine's world (for designer calls).
    void BroadcastEvent(const std::string& name);

    std::string MachineName() const;
    // Empty before the machine has started.
    const std::string& CurrentState() const { return _current; }
    bool HasStarted() const { return _machineStarted; }
    const MachineState* FindState(const std::string& name) const;
    // Puts a started machine back into one of its states, as a transition there would (the
    // current state is left, the named one entered): how a story step undone restores the state
    // it was in. Refused with a logged error for an unknown state, and ignored while the machine
    // is handling an event.
    void ReturnToState(const std::string& name);

    // Building in code. AddState returns the state of that name, made when missing (the first
    // one made becomes the start state when none is set); the reference lasts until the next
    // state is added. AddAction puts an action, with its Reset defaults, at the end of a state's
    // list.
    MachineState& AddState(const std::string& name);
    void AddTransition(const std::string& from, const std::string& event, const std::string& to);
    void AddGlobalTransition(const std::string& event, const std::string& to);
    template <class A> A* AddAction(const std::string& state);
    void AddAction(const std::string& state, std::shared_ptr<MachineAction> action);

    // The designer checks of the machine: unknown start or target states, and the error check of
    // every action, each as "MACHINE: STATE: ActionType: text".
    std::vector<std::string> Check();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    // The content checker's moment: each finding of Check is logged as an error
    // "OBJECT PATH: MACHINE: STATE: ActionType: text".
    void OnValidate() override;

private:
    friend class MachineAction;
    struct QueuedEvent {
        std::string Name;
        long long Entry = -1; // for FINISHED: the entry it belongs to
    };
    struct LaterEvent {
        std::string Name;
        double Due;
    };

    void BindActions();
    void Start();
    void Enqueue(QueuedEvent event);
    void ProcessQueue();
    void Handle(const std::string& name);
    void GoTo(const std::string& state);
    void EnterCurrent();
    void ExitCurrent();
    void ActionFinished(MachineAction& action);
    void CheckFinished();
    MachineState* Current();

    std::string _current;
    long long _entry = 0;
    bool _machineStarted = false;
    bool _entered = false; // the current state's actions have been entered and not exited
    bool _busy = false;    // entering a state or running hooks: events wait in the queue
    bool _finishedRaised = false;
    std::deque<QueuedEvent> _queue;
    std::vector<LaterEvent> _later;
};

template <class A> A* StateMachine::AddAction(const std::string& state) {
    auto action = std::make_shared<A>();
    action->Reset();
    A* raw = action.get();
    AddAction(state, std::move(action));
    return raw;
}

// Runs the designer checks of every state machine in the world's loaded scenes, active or not.
std::vector<std::string> CheckStateMachines(World& world);

// Sends event to the machine a component's field refers to. When the field is empty, logs
// "TYPE on 'PATH': FIELD is not set, "EVENT" is not sent" and returns false; with reported given,
// only the first time (until reported is cleared).
bool SendEventTo(const Ref<StateMachine>& machine, const std::string& event, const Component& sender,
                 std::string_view field, bool* reported = nullptr);

} // namespace pw
