/*
 * Runs a graph of named states driven by a queue of events. An event goes through SendEvent and
 * Enqueue to ProcessQueue, which hands it to Handle to pick a transition, and GoTo then exits the
 * old state and enters the new one. While hooks run, _busy makes new events wait, so a transition
 * does not start in the middle of another. Each entry gets a new number in _entry, which lets a
 * late FINISHED or an interrupted loop notice that the state has been left. Start, OnEnable and
 * OnFrame set _busy around the hooks and drain the queue afterwards.
 */
#include "platform/fsm/StateMachine.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>

namespace pw {

PW_COMPONENT(StateMachine, Component)

namespace {
// More transitions than this without returning to the frame means states that lead into each
// other forever (a FINISHED loop through states without actions, say).
constexpr int MaxTransitionsAtOnce = 1000;
} // namespace

void StateMachine::Describe(TypeBuilder<StateMachine>& t) {
    t.Field("Name", &StateMachine::Name)
        .As(FieldRole::MachineName())
        .Field("StartState", &StateMachine::StartState)
        .Field("States", &StateMachine::States)
        .Field("GlobalTransitions", &StateMachine::GlobalTransitions);
    t.Method("SendEvent", &StateMachine::SendEvent)
        .ArgAs(0, FieldRole::SendsEvent())
        .Method("SendEventLater", &StateMachine::SendEventLater)
        .ArgAs(0, FieldRole::SendsEvent())
        .Method("BroadcastEvent", &StateMachine::BroadcastEvent)
        .ArgAs(0, FieldRole::BroadcastsEvent());
}

void StateMachine::Broadcast(World& world, const std::string& name) {
    // Handlers may create or destroy machines; deliver to the ones alive now that are still alive.
    std::vector<Ref<StateMachine>> machines;
    for (StateMachine* m : world.FindAll<StateMachine>()) {
        machines.emplace_back(m);
    }
    for (const Ref<StateMachine>& m : machines) {
        if (StateMachine* machine = m.Get()) {
            machine->SendEvent(name);
        }
    }
}

StateMachine* StateMachine::Find(World& world, const std::string& name) {
    for (StateMachine* m : world.FindAll<StateMachine>()) {
        if (m->MachineName() == name) {
            return m;
        }
    }
    return nullptr;
}

void StateMachine::BroadcastEvent(const std::string& name) {
    Broadcast(GetWorld(), name);
}

std::string StateMachine::MachineName() const {
    return Name.empty() ? GetObject().Name() : Name;
}

const MachineState* StateMachine::FindState(const std::string& name) const {
    auto it =
        std::find_if(States.begin(), States.end(), [&](const MachineState& s) { return s.Name == name; });
    return it == States.end() ? nullptr : &*it;
}

MachineState* StateMachine::Current() {
    // The state is looked up by name on each call, so no pointer into States has to survive a
    // change to that vector. Don't keep the result across a call that may add a state.
    return const_cast<MachineState*>(FindState(_current));
}

MachineState& StateMachine::AddState(const std::string& name) {
    if (const MachineState* existing = FindState(name)) {
        return const_cast<MachineState&>(*existing);
    }
    States.push_back(MachineState{name, {}, {}});
    if (StartState.empty()) {
        StartState = name;
    }
    return States.back();
}

void StateMachine::AddTransition(const std::string& from, const std::string& event, const std::string& to) {
    AddState(from).Transitions.push_back(MachineTransition{event, to});
}

void StateMachine::AddGlobalTransition(const std::string& event, const std::string& to) {
    GlobalTransitions.push_back(MachineTransition{event, to});
}

void StateMachine::AddAction(const std::string& state, std::shared_ptr<MachineAction> action) {
    if (!action) {
        Log::Error("StateMachine " + MachineName() + ": ignored an empty action for state '" + state + "'");
        return;
    }
    action->_machine = this;
    action->_stateName = state;
    AddState(state).Actions.push_back(std::move(action));
}

// Safe to repeat, and run from OnCreate, Start and Check, because States can be filled or changed
// between them. Dropping null entries here is what lets the other loops use an action without a
// null test.
void StateMachine::BindActions() {
    for (MachineState& state : States) {
        // Actions whose data could not be read were reported then; they are left out.
        std::erase_if(state.Actions, [](const auto& a) { return a == nullptr; });
        for (auto& action : state.Actions) {
            action->_machine = this;
            action->_stateName = state.Name;
        }
    }
}

void StateMachine::OnCreate() {
    BindActions();
}

void StateMachine::OnFirstFrame() {
    // An event may already have started the machine through Enqueue.
    if (!_machineStarted) {
        Start();
    }
}

void StateMachine::OnEnable() {
    // Before the start there is nothing to re-enter, and an empty _current means that no valid
    // start state was found.
    if (_machineStarted && !_entered && !_current.empty()) {
        // An action's hook may destroy this machine; the extra reference keeps the members valid
        // for the lines after the entry.
        std::shared_ptr<Component> keep = shared_from_this();
        _busy = true;
        ++_entry;
        EnterCurrent();
        _busy = false;
        ProcessQueue();
    }
}

void StateMachine::OnDisable() {
    if (_entered) {
        ExitCurrent();
    }
    // _current is kept so that OnEnable can enter the same state again. Events in _later are kept
    // too.
    _queue.clear();
}

void StateMachine::Start() {
    // Set before the start state is checked, so a missing one is reported once and later events
    // don't try to start again. In that case _current stays empty and Handle ignores the events.
    _machineStarted = true;
    BindActions();
    if (FindState(StartState) == nullptr) {
        Log::Error("StateMachine " + MachineName() + " (object " + GetObject().Path() +
                   "): no start state '" + StartState + "'");
        return;
    }
    std::shared_ptr<Component> keep = shared_from_this();
    _busy = true;
    _current = StartState;
    ++_entry;
    EnterCurrent();
    _busy = false;
    ProcessQueue();
}

void StateMachine::SendEvent(const std::string& name) {
    // Logged before the activity test, so the trace also shows events that a disabled machine
    // drops.
    if (GetWorld().Options().Trace) {
        Log::Info("machine-event: " + MachineName() + ": " + name);
    }
    if (IsDestroyed() || !IsActiveAndEnabled()) {
        return;
    }
    // The entry number -1 marks an event that is not tied to one entry of a state.
    Enqueue(QueuedEvent{name, -1});
}

void StateMachine::SendEventLater(const std::string& name, float seconds) {
    // A negative delay counts as 0. At game time 10, a delay of 2.5 is due at 12.5 and a delay of
    // -1 at 10; even the latter waits for OnFrame to send it.
    _later.push_back(LaterEvent{name, GetWorld().GetTime().GameTime + std::max(0.0f, seconds)});
}

void StateMachine::Enqueue(QueuedEvent event) {
    _queue.push_back(std::move(event));
    if (_busy) {
        return;
    }
    std::shared_ptr<Component> keep = shared_from_this();
    // Start drains the queue itself. If "Go" arrives first and the start state has no actions, the
    // queue becomes Go, FINISHED. Go is handled first, and if it leads to another state, FINISHED
    // carries entry 1 while _entry is 2 and is dropped.
    if (!_machineStarted) {
        // An event that arrives before the first frame: start first, then handle it.
        Start();
        return;
    }
    ProcessQueue();
}

void StateMachine::ProcessQueue() {
    if (_busy) {
        return;
    }
    std::shared_ptr<Component> keep = shared_from_this();
    int transitions = 0;
    // Events queued by the hooks inside Handle are picked up by this same loop rather than by a
    // nested call, since Enqueue returns early while _busy is set.
    while (!_queue.empty()) {
        // Tested for each event, because the hooks run for the previous one may have disabled or
        // destroyed the machine.
        if (IsDestroyed() || !IsActiveAndEnabled()) {
            _queue.clear();
            return;
        }
        QueuedEvent event = std::move(_queue.front());
        _queue.pop_front();
        if (event.Entry >= 0 && event.Entry != _entry) {
            continue; // a FINISHED of a state the machine has left
        }
        // Counts events that match no transition too, but not the dropped FINISHED ones above. The
        // first 1000 are handled; the 1001st stops the loop, and the machine stays in the state it
        // had reached.
        if (++transitions > MaxTransitionsAtOnce) {
            Log::Error("StateMachine " + MachineName() + ": more than " +
                       std::to_string(MaxTransitionsAtOnce) +
                       " events handled at once, stopping (do states lead into each other forever?)");
            _queue.clear();
            return;
        }
        Handle(event.Name);
    }
}

void StateMachine::Handle(const std::string& name) {
    if (!_entered && _current.empty()) {
        return; // not running (no valid start state)
    }
    const MachineTransition* move = nullptr;
    auto match = [&](const std::vector<MachineTransition>& list) {
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const MachineTransition& t) { return t.Event == name; });
        return it == list.end() ? nullptr : &*it;
    };
    // The state's own transitions win over global ones, and within a list the first match wins.
    if (MachineState* state = Current()) {
        move = match(state->Transitions);
    }
    if (move == nullptr) {
        move = match(GlobalTransitions);
    }
    if (move == nullptr) {
        return;
    }
    // Copied because move points into a transition list that an action's hook may change during
    // GoTo.
    std::string to = move->To;
    // Checked before anything is exited, so a bad target leaves the machine in its current state.
    if (FindState(to) == nullptr) {
        Log::Error("StateMachine " + MachineName() + ": event '" + name + "' leads to the unknown state '" +
                   to + "'");
        return;
    }
    GoTo(to);
}

void StateMachine::ReturnToState(const std::string& name) {
    if (_busy || !_machineStarted) {
        return;
    }
    if (FindState(name) == nullptr) {
        Log::Error("StateMachine " + MachineName() + ": cannot return to the unknown state '" + name + "'");
        return;
    }
    GoTo(name);
    // Entering the state may have queued events, such as FINISHED for a state without actions.
    ProcessQueue();
}

void StateMachine::GoTo(const std::string& state) {
    // Covers the exit as well as the entry, so an event sent from OnExit is handled in the new
    // state. The exit must come before _current changes, because ExitCurrent finds its actions
    // through that name.
    _busy = true;
    if (_entered) {
        ExitCurrent();
    }
    _current = state;
    ++_entry;
    // An OnExit hook may have disabled the machine. The new state is then recorded but not
    // entered, and OnEnable enters it later.
    if (IsActiveAndEnabled()) {
        EnterCurrent();
    }
    _busy = false;
}

void StateMachine::EnterCurrent() {
    MachineState* state = Current();
    if (state == nullptr) {
        return;
    }
    _entered = true;
    _finishedRaised = false;
    long long entry = _entry;
    // Copied: an action may edit the graph while it is entered.
    std::vector<std::shared_ptr<MachineAction>> actions = state->Actions;
    // All actions are marked before the first OnEnter. CheckFinished treats an inactive action as
    // done, so with marking done one by one, a first action that finishes at once would raise
    // FINISHED before the second had begun.
    for (auto& action : actions) {
        action->_finished = false;
        action->_active = true;
    }
    for (auto& action : actions) {
        // Both tests are needed: a disabled machine has _entered false, while one disabled and
        // enabled again has it true but with a higher _entry.
        if (_entry != entry || !_entered) {
            return; // the entry was cut short (the machine was disabled by an action)
        }
        action->OnEnter();
    }
    // Needed for a state without actions, where no Finish call would trigger the check. If
    // FINISHED was already raised during the loop, this does nothing.
    CheckFinished();
}

void StateMachine::ExitCurrent() {
    // Cleared first, so a Finish call from OnExit raises no FINISHED and disabling the machine
    // from there does not exit the state twice.
    _entered = false;
    MachineState* state = Current();
    if (state == nullptr) {
        return;
    }
    std::vector<std::shared_ptr<MachineAction>> actions = state->Actions;
    for (auto& action : actions) {
        // Skips actions added to the state after it was entered. If the first of three actions
        // disables the machine in OnEnter, the other two still get OnExit without having had
        // OnEnter, so OnExit must not rely on it.
        if (action->_active) {
            action->_active = false;
            action->OnExit();
        }
    }
}

void StateMachine::ActionFinished(MachineAction& action) {
    if (!action._active || !_entered) {
        return;
    }
    CheckFinished();
}

void StateMachine::CheckFinished() {
    MachineState* state = Current();
    if (state == nullptr || !_entered || _finishedRaised) {
        return;
    }
    // True for an empty list. Inactive actions, such as those added after the entry, don't hold
    // FINISHED back.
    bool all = std::all_of(state->Actions.begin(), state->Actions.end(),
                           [](const auto& a) { return a->_finished || !a->_active; });
    if (!all) {
        return;
    }
    // Set before Enqueue, which may handle the event at once when the machine is not busy. That
    // can enter the next state and clear the flag for it; setting it afterwards would suppress
    // that state's own FINISHED.
    _finishedRaised = true;
    if (GetWorld().Options().Trace) {
        Log::Info("machine-event: " + MachineName() + ": " + FinishedEvent);
    }
    // Queued directly rather than through SendEvent, so that it carries the entry number; this is
    // why the trace line is written here as well.
    Enqueue(QueuedEvent{FinishedEvent, _entry});
}

void StateMachine::OnFrame() {
    std::shared_ptr<Component> keep = shared_from_this();
    if (!_later.empty()) {
        double now = GetWorld().GetTime().GameTime;
        // Due events are taken out of _later before any is sent, because handling one may call
        // SendEventLater and change that list. Both passes must use the same test, or an event
        // could be lost or sent twice.
        std::vector<LaterEvent> due;
        for (const LaterEvent& e : _later) {
            if (e.Due <= now + 1e-9) {
                due.push_back(e);
            }
        }
        std::erase_if(_later, [now](const LaterEvent& e) { return e.Due <= now + 1e-9; });
        for (const LaterEvent& e : due) {
            SendEvent(e.Name);
        }
    }
    // Looked up after the delayed events, which may have changed the state; a state entered that
    // way gets its first OnFrame in this same frame.
    MachineState* state = Current();
    if (state == nullptr || !_entered) {
        return;
    }
    long long entry = _entry;
    std::vector<std::shared_ptr<MachineAction>> actions = state->Actions;
    _busy = true;
    for (auto& action : actions) {
        // A queued event ends the round. If the second of three actions sends one, the third gets
        // no OnFrame this time, and the event is handled right after the loop.
        if (_entry != entry || !_entered || !_queue.empty()) {
            break;
        }
        if (action->_active && !action->_finished) {
            action->OnFrame();
        }
    }
    _busy = false;
    ProcessQueue();
}

std::vector<std::string> StateMachine::Check() {
    // Removes null actions first, since the loop below calls ErrorCheck on each one.
    BindActions();
    std::vector<std::string> errors;
    std::string machine = MachineName();
    if (FindState(StartState) == nullptr) {
        errors.push_back(machine + ": no start state '" + StartState + "'");
    }
    auto checkTargets = [&](const std::string& where, const std::vector<MachineTransition>& list) {
        for (const MachineTransition& t : list) {
            if (FindState(t.To) == nullptr) {
                errors.push_back(machine + ": " + where + ": event '" + t.Event +
                                 "' leads to the unknown state '" + t.To + "'");
            }
        }
    };
    checkTargets("global transitions", GlobalTransitions);
    for (const MachineState& state : States) {
        checkTargets(state.Name, state.Transitions);
        for (const auto& action : state.Actions) {
            std::string error = action->ErrorCheck();
            if (!error.empty()) {
                errors.push_back(machine + ": " + state.Name + ": " + action->GetType().Name + ": " + error);
            }
        }
    }
    return errors;
}

void StateMachine::OnValidate() {
    for (const std::string& e : Check()) {
        Log::Error(GetObject().Path() + ": " + e);
    }
}

std::vector<std::string> CheckStateMachines(World& world) {
    std::vector<std::string> errors;
    for (StateMachine* m : world.FindAll<StateMachine>(true)) {
        for (std::string& e : m->Check()) {
            errors.push_back(m->GetObject().Path() + ": " + e);
        }
    }
    return errors;
}

bool SendEventTo(const Ref<StateMachine>& machine, const std::string& event, const Component& sender,
                 std::string_view field, bool* reported) {
    if (StateMachine* target = machine.Get()) {
        // The result says that a target exists, not that the event had an effect: a disabled
        // machine drops it and true is still returned.
        target->SendEvent(event);
        return true;
    }
    // Without a flag to remember the report, the error is logged on each call.
    if (reported == nullptr || !*reported) {
        Log::Error(sender.GetType().Name + " on '" + sender.GetObject().Path() + "': " + std::string(field) +
                   " is not set, \"" + event + "\" is not sent");
        if (reported != nullptr) {
            *reported = true;
        }
    }
    return false;
}

} // namespace pw
