#pragma once

#include "game/story/StepListenerAction.h"

namespace pw::game {

// Sends machineEvent when the story arrives at step, from the side that direction allows
// (a notice that stays on step counts for BothDirections only).
class ArriveAtStep : public StepListenerAction {
    PW_TYPE(ArriveAtStep)
public:
    int step = 0;
    StepDirection direction = StepDirection::BothDirections;
    // Sent to the own machine.
    std::string machineEvent;

    static void Describe(TypeBuilder<ArriveAtStep>& t);
    void Reset() override;
    std::string ErrorCheck() const override;
    void HandleTargetStepChanged(int oldStep, int newStep) override;
};

} // namespace pw::game
