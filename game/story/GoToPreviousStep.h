#pragma once

#include "game/story/StepMoveAction.h"

namespace pw::game {

// On enter: the story moves one step back (nothing at step 0).
class GoToPreviousStep : public StepMoveAction {
    PW_TYPE(GoToPreviousStep)
protected:
    void Move(StepSequencer& sequencer) override;
};

} // namespace pw::game
