#pragma once

#include "game/story/StepMoveAction.h"

namespace pw::game {

// On enter: the story goes to step, with the step-changed notice.
class GoToStep : public StepMoveAction {
    PW_TYPE(GoToStep)
public:
    // Clamped into the scene's steps for the target.
    int step = 0;
    // Show the step at once instead of moving there.
    bool instantaneously = false;
    static void Describe(TypeBuilder<GoToStep>& t);
    void Reset() override;

protected:
    void Move(StepSequencer& sequencer) override;
};

} // namespace pw::game
