/*
 * Turns each change of target step into a forward or backward event by comparing the two numbers,
 * whatever the distance moved.
 */
#include "game/story/LeaveCurrentStep.h"

namespace pw::game {

PW_REGISTER_NAMED(LeaveCurrentStep, "LeaveCurrentStep", TypeKind::Action, MachineAction)

void LeaveCurrentStep::Describe(TypeBuilder<LeaveCurrentStep>& t) {
    t.Field("forwardEvent", &LeaveCurrentStep::forwardEvent)
        .Field("backwardEvent", &LeaveCurrentStep::backwardEvent)
        .Method("HandleTargetStepChanged", &LeaveCurrentStep::HandleTargetStepChanged);
}

void LeaveCurrentStep::Reset() {
    forwardEvent.clear();
    backwardEvent.clear();
}

std::string LeaveCurrentStep::ErrorCheck() const {
    // One event is enough, so an action may watch a single direction.
    return forwardEvent.empty() && backwardEvent.empty() ? SendsNoEvents : "";
}

void LeaveCurrentStep::HandleTargetStepChanged(int oldStep, int newStep) {
    // 2 to 5 is forward and 5 to 4 backward; equal steps fire nothing.
    if (oldStep < newStep) {
        Fire(forwardEvent);
    } else if (newStep < oldStep) {
        Fire(backwardEvent);
    }
}

} // namespace pw::game
