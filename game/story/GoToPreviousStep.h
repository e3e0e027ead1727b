#pragma once

#include "platform/fsm/MachineAction.h"

namespace pw::game {

// On enter: the story moves one step back (nothing at step 0).
class GoToPreviousStep : public MachineAction {
    PW_TYPE(GoToPreviousStep)
public:
    void OnEnter() override;
};

} // namespace pw::game
