#include "game/story/GoToStep.h"

// StepSequencer.h needs Panel to be complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"

namespace pw::game {

PW_REGISTER_NAMED(GoToStep, "GoToStep", TypeKind::Action, MachineAction)

void GoToStep::Describe(TypeBuilder<GoToStep>& t) {
    t.Field("step", &GoToStep::step).Field("instantaneously", &GoToStep::instantaneously);
}

void GoToStep::Reset() {
    step = 0;
    instantaneously = false;
}

void GoToStep::Move(StepSequencer& sequencer) {
    sequencer.SetTargetStep(step);
    if (instantaneously) {
        // The value as the designer set it: the sequencer clamps what it shows.
        sequencer.SetInterpolatedStep(step);
    }
}

} // namespace pw::game
