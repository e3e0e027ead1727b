#include "game/story/GoToPreviousStep.h"

// StepSequencer.h needs Panel to be complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"

namespace pw::game {

PW_REGISTER_NAMED(GoToPreviousStep, "GoToPreviousStep", TypeKind::Action, MachineAction)

void GoToPreviousStep::Move(StepSequencer& sequencer) {
    sequencer.DecrementStep();
}

} // namespace pw::game
