#pragma once

#include "platform/fsm/MachineAction.h"

namespace pw::game {

// On enter: the story goes to its last step (with the step-changed notice, also when it is there).
class GoToLastStep : public MachineAction {
    PW_TYPE(GoToLastStep)
public:
    // Show the last step at once instead of moving there.
    bool instantaneously = false;
    static void Describe(TypeBuilder<GoToLastStep>& t);
    void Reset() override;
    void OnEnter() override;
};

} // namespace pw::game
