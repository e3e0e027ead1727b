#include "game/story/GoToPreviousStep.h"

// StepSequencer.h needs Panel to be complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/Log.h"
#include "platform/fsm/StateMachine.h"

namespace pw::game {

PW_REGISTER_NAMED(GoToPreviousStep, "GoToPreviousStep", TypeKind::Action, MachineAction)

void GoToPreviousStep::OnEnter() {
    StepSequencer* sequencer = StepSequencer::Find(&GetObject());
    if (sequencer == nullptr) {
        Log::Error(GetType().Name + " in " + Machine().MachineName() + ": " + StateName() +
                   ": no step sequencer in the scene");
        Finish();
        return;
    }
    sequencer->DecrementStep();
    Finish();
}

} // namespace pw::game
