#include "game/story/DisableNavigation.h"

// StepSequencer.h needs Panel to be complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"

namespace pw::game {

PW_REGISTER_NAMED(DisableNavigation, "DisableNavigation", TypeKind::Action, MachineAction)

void DisableNavigation::OnEnter() {
    // Scenes without a story step have nothing to lock.
    if (StepSequencer* sequencer = StepSequencer::Find(&GetObject())) {
        sequencer->SetNavigationDisabled(true);
    }
    Finish();
}

} // namespace pw::game
