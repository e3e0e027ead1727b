#include "game/story/EnableNavigation.h"

// StepSequencer.h needs Panel to be complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"

namespace pw::game {

PW_REGISTER_NAMED(EnableNavigation, "EnableNavigation", TypeKind::Action, MachineAction)

void EnableNavigation::OnEnter() {
    // Scenes without a story step have nothing to lock.
    if (StepSequencer* sequencer = StepSequencer::Find(&GetObject())) {
        sequencer->SetNavigationDisabled(false);
    }
    Finish();
}

} // namespace pw::game
