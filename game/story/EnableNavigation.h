#pragma once

#include "platform/fsm/MachineAction.h"

namespace pw::game {

// On enter: unlocks the player's navigation.
class EnableNavigation : public MachineAction {
    PW_TYPE(EnableNavigation)
public:
    void OnEnter() override;
};

} // namespace pw::game
