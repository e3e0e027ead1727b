#pragma once

#include "platform/fsm/MachineAction.h"

namespace pw {
class StepSequencer;
}

namespace pw::game {

// Base of the actions that move the story's step once on entering their state and then finish.
// Without a step sequencer in the scene they log an error naming the action and finish.
class StepMoveAction : public MachineAction {
public:
    void OnEnter() final;

protected:
    virtual void Move(StepSequencer& sequencer) = 0;
};

} // namespace pw::game
