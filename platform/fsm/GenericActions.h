#pragma once

#include "platform/fsm/MachineAction.h"

#include <string>
#include <vector>

namespace pw {

// The actions designers use without code. Each finishes on enter unless it says otherwise.

// Writes Text to the log as a plain line.
class LogAction : public MachineAction {
    PW_TYPE(LogAction)
public:
    std::string Text;
    static void Describe(TypeBuilder<LogAction>& t);
    void Reset() override { Text.clear(); }
    void OnEnter() override;
};

// Waits Seconds (game time, or real time with RealTime), then sends Event to its own machine
// (when given) and finishes.
class WaitAction : public MachineAction {
    PW_TYPE(WaitAction)
public:
    float Seconds = 1.0f;
    std::string Event;
    bool RealTime = false;
    static void Describe(TypeBuilder<WaitAction>& t);
    void Reset() override;
    std::string ErrorCheck() const override;
    void OnEnter() override;
    void OnFrame() override;

private:
    double Now() const;
    void Done();
    double _start = 0.0;
};

// Sends Event to Target (empty: its own machine), after Delay seconds of game time when Delay > 0.
// A delayed event is kept by the receiving machine and arrives even when this state has been left.
class SendEventAction : public MachineAction {
    PW_TYPE(SendEventAction)
public:
    std::string Event;
    Ref<StateMachine> Target;
    float Delay = 0.0f;
    static void Describe(TypeBuilder<SendEventAction>& t);
    void Reset() override;
    std::string ErrorCheck() const override;
    void OnEnter() override;
};

// Sends Event to every active machine of the loaded scenes, its own included.
class BroadcastEventAction : public MachineAction {
    PW_TYPE(BroadcastEventAction)
public:
    std::string Event;
    static void Describe(TypeBuilder<BroadcastEventAction>& t);
    void Reset() override { Event.clear(); }
    std::string ErrorCheck() const override;
    void OnEnter() override;
};

// Sends Event on the game-event bus.
class GameEventAction : public MachineAction {
    PW_TYPE(GameEventAction)
public:
    std::string Event;
    static void Describe(TypeBuilder<GameEventAction>& t);
    void Reset() override { Event.clear(); }
    std::string ErrorCheck() const override;
    void OnEnter() override;
};

// Calls the public operation Method of the Type component on Target with Args. With no Target, the
// component on the machine's own object is called, or else the first one in the loaded scenes.
// Type "Object" calls the object's own operations ("SetActive" with a bool, "Destroy").
class CallOperationAction : public MachineAction {
    PW_TYPE(CallOperationAction)
public:
    Ref<Object> Target;
    std::string Type;
    std::string Method;
    std::vector<Value> Args;
    static void Describe(TypeBuilder<CallOperationAction>& t);
    void Reset() override;
    std::string ErrorCheck() const override;
    void OnEnter() override;
};

// Activates (Active true) or deactivates Target (empty: the machine's own object).
class SetObjectActiveAction : public MachineAction {
    PW_TYPE(SetObjectActiveAction)
public:
    Ref<Object> Target;
    bool Active = true;
    static void Describe(TypeBuilder<SetObjectActiveAction>& t);
    void Reset() override;
    void OnEnter() override;
};

// Enables or disables the first component of type Type on Target (empty: the own object).
class SetComponentEnabledAction : public MachineAction {
    PW_TYPE(SetComponentEnabledAction)
public:
    Ref<Object> Target;
    std::string Type;
    bool Enabled = true;
    static void Describe(TypeBuilder<SetComponentEnabledAction>& t);
    void Reset() override;
    std::string ErrorCheck() const override;
    void OnEnter() override;
};

} // namespace pw
