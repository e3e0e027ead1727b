#pragma once

#include "platform/fsm/MachineAction.h"

namespace pw::game {

// On enter: the story moves one step on (nothing at the last step).
class GoToNextStep : public MachineAction {
    PW_TYPE(GoToNextStep)
public:
    void OnEnter() override;
};

} // namespace pw::game
