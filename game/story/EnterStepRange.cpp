/*
 * Tests both ends of each step move against an inclusive range and fires the machine event only
 * when the move crosses into it.
 */
#include "game/story/EnterStepRange.h"

namespace pw::game {

PW_REGISTER_NAMED(EnterStepRange, "EnterStepRange", TypeKind::Action, MachineAction)

void EnterStepRange::Describe(TypeBuilder<EnterStepRange>& t) {
    t.Field("minimumStep", &EnterStepRange::minimumStep)
        .Field("maximumStep", &EnterStepRange::maximumStep)
        .Field("machineEvent", &EnterStepRange::machineEvent)
        .As(FieldRole::SendsEvent())
        .Method("HandleTargetStepChanged", &EnterStepRange::HandleTargetStepChanged);
}

void EnterStepRange::Reset() {
    minimumStep = 0;
    maximumStep = 0;
    machineEvent.clear();
}

std::string EnterStepRange::ErrorCheck() const {
    return machineEvent.empty() ? SendsNoEvents : "";
}

void EnterStepRange::HandleTargetStepChanged(int oldStep, int newStep) {
    // With range 3 to 5, a move from 2 to 4 fires, 3 to 5 stays inside and does not, and a jump
    // from 2 to 6 lands outside and does not.
    auto inside = [this](int s) { return s >= minimumStep && s <= maximumStep; };
    if (!inside(oldStep) && inside(newStep)) {
        Fire(machineEvent);
    }
}

} // namespace pw::game
