#pragma once

#include "platform/fsm/MachineAction.h"

namespace pw::game {

// On enter: the story goes to step, with the step-changed notice.
class GoToStep : public MachineAction {
    PW_TYPE(GoToStep)
public:
    // Clamped into the scene's steps for the target.
    int step = 0;
    // Show the step at once instead of moving there.
    bool instantaneously = false;
    static void Describe(TypeBuilder<GoToStep>& t);
    void Reset() override;
    void OnEnter() override;
};

} // namespace pw::game
