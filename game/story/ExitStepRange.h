#pragma once

#include "game/story/StepListenerAction.h"

namespace pw::game {

// Sends machineEvent when the story moves from inside the step range out of it.
class ExitStepRange : public StepListenerAction {
    PW_TYPE(ExitStepRange)
public:
    // The range, inclusive at both ends; empty when minimumStep > maximumStep.
    int minimumStep = 0;
    int maximumStep = 0;
    std::string machineEvent;

    static void Describe(TypeBuilder<ExitStepRange>& t);
    void Reset() override;
    std::string ErrorCheck() const override;
    void HandleTargetStepChanged(int oldStep, int newStep) override;
};

} // namespace pw::game
