/*
 * Watches one step and turns a move away from it into a forward or backward event, chosen by
 * comparing step numbers.
 */
#include "game/story/LeaveStep.h"

namespace pw::game {

PW_REGISTER_NAMED(LeaveStep, "LeaveStep", TypeKind::Action, MachineAction)

void LeaveStep::Describe(TypeBuilder<LeaveStep>& t) {
    t.Field("step", &LeaveStep::step)
        .Field("forwardEvent", &LeaveStep::forwardEvent)
        .Field("backwardEvent", &LeaveStep::backwardEvent)
        .Method("HandleTargetStepChanged", &LeaveStep::HandleTargetStepChanged);
}

void LeaveStep::Reset() {
    step = 0;
    forwardEvent.clear();
    backwardEvent.clear();
}

std::string LeaveStep::ErrorCheck() const {
    return forwardEvent.empty() && backwardEvent.empty() ? SendsNoEvents : "";
}

void LeaveStep::HandleTargetStepChanged(int oldStep, int newStep) {
    // Only the starting step counts: with step 4, 4 to 7 fires forward and 4 to 1 backward, but 3
    // to 5 fires nothing.
    if (oldStep != step) {
        return;
    }
    if (oldStep < newStep) {
        Fire(forwardEvent);
    } else if (newStep < oldStep) {
        Fire(backwardEvent);
    }
}

} // namespace pw::game
