#pragma once

#include "game/story/StepListenerAction.h"

namespace pw::game {

// Sends forwardEvent or backwardEvent when the story leaves step forward or back.
class LeaveStep : public StepListenerAction {
    PW_TYPE(LeaveStep)
public:
    int step = 0;
    std::string forwardEvent;
    std::string backwardEvent;

    static void Describe(TypeBuilder<LeaveStep>& t);
    void Reset() override;
    std::string ErrorCheck() const override;
    void HandleTargetStepChanged(int oldStep, int newStep) override;
};

} // namespace pw::game
