#include "game/story/GoToNextStep.h"

// StepSequencer.h needs Panel to be complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/Log.h"
#include "platform/fsm/StateMachine.h"

namespace pw::game {

PW_REGISTER_NAMED(GoToNextStep, "GoToNextStep", TypeKind::Action, MachineAction)

void GoToNextStep::OnEnter() {
    StepSequencer* sequencer = StepSequencer::Find(&GetObject());
    if (sequencer == nullptr) {
        Log::Error(GetType().Name + " in " + Machine().MachineName() + ": " + StateName() +
                   ": no step sequencer in the scene");
        Finish();
        return;
    }
    sequencer->IncrementStep();
    Finish();
}

} // namespace pw::game
