#include "game/story/GoToLastStep.h"

// StepSequencer.h needs Panel to be complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/Log.h"
#include "platform/fsm/StateMachine.h"

namespace pw::game {

PW_REGISTER_NAMED(GoToLastStep, "GoToLastStep", TypeKind::Action, MachineAction)

void GoToLastStep::Describe(TypeBuilder<GoToLastStep>& t) {
    t.Field("instantaneously", &GoToLastStep::instantaneously);
}

void GoToLastStep::Reset() {
    instantaneously = false;
}

void GoToLastStep::OnEnter() {
    StepSequencer* sequencer = StepSequencer::Find(&GetObject());
    if (sequencer == nullptr) {
        Log::Error(GetType().Name + " in " + Machine().MachineName() + ": " + StateName() +
                   ": no step sequencer in the scene");
        Finish();
        return;
    }
    sequencer->GoToLastStep();
    if (instantaneously) {
        sequencer->SetInterpolatedStep(sequencer->TargetStep);
    }
    Finish();
}

} // namespace pw::game
