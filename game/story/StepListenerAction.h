#pragma once

// StepSequencer.h needs Panel to be complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/fsm/MachineAction.h"

#include <string>

namespace pw::game {

// Base of the state-machine actions that watch the story step. From the enter of its state to
// the exit it listens to the step-changed notice of its scene's sequencer; changes made while
// the state is not active are not remembered. It never finishes, so its state stays until an
// event moves the machine on.
class StepListenerAction : public MachineAction {
public:
    ~StepListenerAction() override;

    void OnEnter() override;
    void OnExit() override;

    // Called with every change of the target step while the state is active.
    virtual void HandleTargetStepChanged(int oldStep, int newStep) = 0;

    bool IsListening() const { return _subscription != 0; }

protected:
    // Sends the event to the action's own machine; an unnamed event sends nothing.
    void Fire(const std::string& event);

private:
    void StopListening();

    Ref<StepSequencer> _sequencer;
    int _subscription = 0;
};

// The error-check text of an action whose events are all missing.
inline constexpr const char* SendsNoEvents = "Action sends no events!";

} // namespace pw::game
