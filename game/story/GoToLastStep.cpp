/*
 * Sends the sequencer to its last step and, when instantaneously is set, brings the shown step
 * there too.
 */
#include "game/story/GoToLastStep.h"

// StepSequencer.h needs Panel to be complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"

namespace pw::game {

PW_REGISTER_NAMED(GoToLastStep, "GoToLastStep", TypeKind::Action, MachineAction)

void GoToLastStep::Describe(TypeBuilder<GoToLastStep>& t) {
    t.Field("instantaneously", &GoToLastStep::instantaneously);
}

void GoToLastStep::Reset() {
    instantaneously = false;
}

void GoToLastStep::Move(StepSequencer& sequencer) {
    sequencer.GoToLastStep();
    if (instantaneously) {
        // TargetStep is read after the move, so no step count is needed here.
        sequencer.SetInterpolatedStep(sequencer.TargetStep);
    }
}

} // namespace pw::game
