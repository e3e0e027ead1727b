#pragma once

#include "game/story/StepMoveAction.h"

namespace pw::game {

// On enter: the story goes to its first step (with the step-changed notice, also when it is there).
class GoToFirstStep : public StepMoveAction {
    PW_TYPE(GoToFirstStep)
public:
    // Show the first step at once instead of moving there.
    bool instantaneously = false;
    static void Describe(TypeBuilder<GoToFirstStep>& t);
    void Reset() override;

protected:
    void Move(StepSequencer& sequencer) override;
};

} // namespace pw::game
