/*
 * Sends the sequencer to its first step and, when instantaneously is set, brings the shown step
 * there too.
 */
#include "game/story/GoToFirstStep.h"

// StepSequencer.h needs Panel to be complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"

namespace pw::game {

PW_REGISTER_NAMED(GoToFirstStep, "GoToFirstStep", TypeKind::Action, MachineAction)

void GoToFirstStep::Describe(TypeBuilder<GoToFirstStep>& t) {
    t.Field("instantaneously", &GoToFirstStep::instantaneously);
}

void GoToFirstStep::Reset() {
    instantaneously = false;
}

void GoToFirstStep::Move(StepSequencer& sequencer) {
    sequencer.GoToFirstStep();
    if (instantaneously) {
        // TargetStep is read after the move, so the shown step matches the new target.
        sequencer.SetInterpolatedStep(sequencer.TargetStep);
    }
}

} // namespace pw::game
