/*
 * Ties a step subscription to the time a state is active. OnEnter subscribes and OnExit
 * unsubscribes, with each notice going to the derived class's HandleTargetStepChanged.
 */
#include "game/story/StepListenerAction.h"

#include "platform/core/Log.h"
#include "platform/fsm/StateMachine.h"

namespace pw::game {

StepListenerAction::~StepListenerAction() {
    // The subscribed lambda holds this, so it must not outlive an action destroyed without an
    // exit.
    StopListening();
}

void StepListenerAction::OnEnter() {
    // Drops any earlier subscription, so entering twice can't deliver each notice twice.
    StopListening();
    StepSequencer* sequencer = StepSequencer::Find(&GetObject());
    if (sequencer == nullptr) {
        Log::Error(GetType().Name + " in " + Machine().MachineName() + ": " + StateName() +
                   ": no step sequencer in the scene");
        return;
    }
    _sequencer = Ref<StepSequencer>(sequencer);
    _subscription = sequencer->StepChanged.Subscribe(
        [this](int oldStep, int newStep) { HandleTargetStepChanged(oldStep, newStep); });
}

void StepListenerAction::OnExit() {
    StopListening();
}

void StepListenerAction::StopListening() {
    if (_subscription != 0) {
        if (StepSequencer* sequencer = _sequencer.Get()) {
            sequencer->StepChanged.Unsubscribe(_subscription);
        }
    }
    _subscription = 0;
    _sequencer.Reset();
}

void StepListenerAction::Fire(const std::string& event) {
    if (!event.empty()) {
        SendEvent(event);
    }
}

} // namespace pw::game
