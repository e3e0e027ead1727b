#pragma once

#include "game/story/StepMoveAction.h"

namespace pw::game {

// On enter: the story moves one step on (nothing at the last step).
class GoToNextStep : public StepMoveAction {
    PW_TYPE(GoToNextStep)
protected:
    void Move(StepSequencer& sequencer) override;
};

} // namespace pw::game
