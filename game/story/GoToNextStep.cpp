#include "game/story/GoToNextStep.h"

// StepSequencer.h needs Panel to be complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"

namespace pw::game {

PW_REGISTER_NAMED(GoToNextStep, "GoToNextStep", TypeKind::Action, MachineAction)

void GoToNextStep::Move(StepSequencer& sequencer) {
    sequencer.IncrementStep();
}

} // namespace pw::game
