/*
 * Filters the story's step notices down to arrivals at one step, then lets the direction test
 * decide whether the machine event is fired.
 */
#include "game/story/ArriveAtStep.h"

namespace pw::game {

PW_REGISTER_NAMED(ArriveAtStep, "ArriveAtStep", TypeKind::Action, MachineAction)

void ArriveAtStep::Describe(TypeBuilder<ArriveAtStep>& t) {
    t.Field("step", &ArriveAtStep::step)
        .Field("direction", &ArriveAtStep::direction)
        .Field("machineEvent", &ArriveAtStep::machineEvent)
        .As(FieldRole::SendsEvent())
        .Method("HandleTargetStepChanged", &ArriveAtStep::HandleTargetStepChanged);
}

void ArriveAtStep::Reset() {
    step = 0;
    direction = StepDirection::BothDirections;
    machineEvent.clear();
}

std::string ArriveAtStep::ErrorCheck() const {
    return machineEvent.empty() ? SendsNoEvents : "";
}

void ArriveAtStep::HandleTargetStepChanged(int oldStep, int newStep) {
    // Only the destination counts: with step 4, a jump from 1 to 6 passes over 4 and sends
    // nothing, while 6 to 4 goes on to the direction test.
    if (newStep != step) {
        return;
    }
    // MatchesDirection never matches a value outside the three named ones.
    if (MatchesDirection(direction, oldStep, newStep)) {
        Fire(machineEvent);
    }
}

} // namespace pw::game
