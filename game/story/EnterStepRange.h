#pragma once

#include "game/story/StepListenerAction.h"

namespace pw::game {

// Sends machineEvent when the story moves from outside the step range into it.
class EnterStepRange : public StepListenerAction {
    PW_TYPE(EnterStepRange)
public:
    // The range, inclusive at both ends; empty when minimumStep > maximumStep.
    int minimumStep = 0;
    int maximumStep = 0;
    std::string machineEvent;

    static void Describe(TypeBuilder<EnterStepRange>& t);
    void Reset() override;
    std::string ErrorCheck() const override;
    void HandleTargetStepChanged(int oldStep, int newStep) override;
};

} // namespace pw::game
