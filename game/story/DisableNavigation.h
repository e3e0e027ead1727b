#pragma once

#include "platform/fsm/MachineAction.h"

namespace pw::game {

// On enter: locks the player's navigation (taps, swipes and keys no longer move the story).
class DisableNavigation : public MachineAction {
    PW_TYPE(DisableNavigation)
public:
    void OnEnter() override;
};

} // namespace pw::game
