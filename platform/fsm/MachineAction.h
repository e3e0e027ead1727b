#pragma once

#include "platform/core/Reflection.h"

#include <memory>
#include <string>

namespace pw {

class Object;
class StateMachine;
class World;

// Base of every state-machine action. An action lives in one state of one machine; it is made by
// its registered name, set to its defaults by Reset, and then given the designer's field values.
//
// Register an action like a component, with its content name and the action kind:
//   class ArriveAtStep : public MachineAction { PW_TYPE(ArriveAtStep) ... };
//   PW_REGISTER_NAMED(ArriveAtStep, "ArriveAtStep", pw::TypeKind::Action, pw::MachineAction)
//
// Hooks, called by the machine on the main thread:
// - OnEnter when its state is entered (actions in list order);
// - OnFrame each frame while the state is active and the action has not finished;
// - OnExit when the state is left (for every action of the state, finished or not), also when
//   the machine is disabled or destroyed in the state.
// An action finishes by calling Finish(); once every action of the state has finished, the
// machine receives "FINISHED". An action that never calls Finish stays active until its state
// exits (listeners that react to notices do this).
class MachineAction : public Reflected {
    PW_TYPE(MachineAction)
public:
    MachineAction() = default;
    ~MachineAction() override = default;
    MachineAction(const MachineAction&) = delete;
    MachineAction& operator=(const MachineAction&) = delete;

    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnFrame() {}
    // Sets every designer field to its default; called before the fields are read from data.
    virtual void Reset() {}
    // A text describing what is wrong with the designer's values, or empty when all is well.
    virtual std::string ErrorCheck() const { return {}; }

    void Finish();
    bool IsFinished() const { return _finished; }
    // Whether its state is the machine's current, entered state.
    bool IsActive() const { return _active; }

    // The machine that runs this action; only call once the action belongs to one (from the hooks).
    StateMachine& Machine() const { return *_machine; }
    bool HasMachine() const { return _machine != nullptr; }
    Object& GetObject() const;
    World& GetWorld() const;
    // The name of the state this action is in.
    const std::string& StateName() const { return _stateName; }
    // Sends an event to the own machine (queued while the machine is entering a state).
    void SendEvent(const std::string& name);

private:
    friend class StateMachine;
    StateMachine* _machine = nullptr;
    std::string _stateName;
    bool _finished = false;
    bool _active = false;
};

// Actions in content: {"type": "ActionTypeName", ...fields}. Reading makes the action through the
// type registry, calls Reset and then reads the fields; writing gives the same shape back.
template <> struct Serializer<std::shared_ptr<MachineAction>> {
    static bool Read(const Value& v, std::shared_ptr<MachineAction>& out, ReadContext& rc);
    static Value Write(const std::shared_ptr<MachineAction>& v, WriteContext& wc);
    static std::string TypeName() { return "state-machine action"; }
};

// Makes an action by its registered name, with its defaults; nullptr (and an error) when the name
// is not an action.
std::shared_ptr<MachineAction> CreateAction(const std::string& typeName);

} // namespace pw
