#pragma once

#include "platform/fsm/MachineAction.h"

namespace pw::game {

// On enter: the story goes to its first step (with the step-changed notice, also when it is there).
class GoToFirstStep : public MachineAction {
    PW_TYPE(GoToFirstStep)
public:
    // Show the first step at once instead of moving there.
    bool instantaneously = false;
    static void Describe(TypeBuilder<GoToFirstStep>& t);
    void Reset() override;
    void OnEnter() override;
};

} // namespace pw::game
