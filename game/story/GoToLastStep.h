#pragma once

#include "game/story/StepMoveAction.h"

namespace pw::game {

// On enter: the story goes to its last step (with the step-changed notice, also when it is there).
class GoToLastStep : public StepMoveAction {
    PW_TYPE(GoToLastStep)
public:
    // Show the last step at once instead of moving there.
    bool instantaneously = false;
    static void Describe(TypeBuilder<GoToLastStep>& t);
    void Reset() override;

protected:
    void Move(StepSequencer& sequencer) override;
};

} // namespace pw::game
