#pragma once

#include "game/story/StepListenerAction.h"

namespace pw::game {

// Sends forwardEvent on any move to a higher step and backwardEvent on any move to a lower one.
class LeaveCurrentStep : public StepListenerAction {
    PW_TYPE(LeaveCurrentStep)
public:
    std::string forwardEvent;
    std::string backwardEvent;

    static void Describe(TypeBuilder<LeaveCurrentStep>& t);
    void Reset() override;
    std::string ErrorCheck() const override;
    void HandleTargetStepChanged(int oldStep, int newStep) override;
};

} // namespace pw::game
