#include "game/story/GoToFirstStep.h"

// StepSequencer.h needs Panel to be complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/Log.h"
#include "platform/fsm/StateMachine.h"

namespace pw::game {

PW_REGISTER_NAMED(GoToFirstStep, "GoToFirstStep", TypeKind::Action, MachineAction)

void GoToFirstStep::Describe(TypeBuilder<GoToFirstStep>& t) {
    t.Field("instantaneously", &GoToFirstStep::instantaneously);
}

void GoToFirstStep::Reset() {
    instantaneously = false;
}

void GoToFirstStep::OnEnter() {
    StepSequencer* sequencer = StepSequencer::Find(&GetObject());
    if (sequencer == nullptr) {
        Log::Error(GetType().Name + " in " + Machine().MachineName() + ": " + StateName() +
                   ": no step sequencer in the scene");
        Finish();
        return;
    }
    sequencer->GoToFirstStep();
    if (instantaneously) {
        sequencer->SetInterpolatedStep(sequencer->TargetStep);
    }
    Finish();
}

} // namespace pw::game
