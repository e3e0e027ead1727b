/*
 * Finds the scene's sequencer on entry and lets the derived class's Move act on it once.
 */
#include "game/story/StepMoveAction.h"

// StepSequencer.h needs Panel to be complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/Log.h"
#include "platform/fsm/StateMachine.h"

namespace pw::game {

void StepMoveAction::OnEnter() {
    StepSequencer* sequencer = StepSequencer::Find(&GetObject());
    if (sequencer == nullptr) {
        Log::Error(GetType().Name + " in " + Machine().MachineName() + ": " + StateName() +
                   ": no step sequencer in the scene");
    } else {
        Move(*sequencer);
    }
    // Reached on both paths, so a missing sequencer does not keep the action from finishing.
    Finish();
}

} // namespace pw::game
