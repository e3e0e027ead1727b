/*
 * Tests both ends of each step move against an inclusive range and fires the machine event only
 * when the move crosses out of it.
 */
#include "game/story/ExitStepRange.h"

namespace pw::game {

PW_REGISTER_NAMED(ExitStepRange, "ExitStepRange", TypeKind::Action, MachineAction)

void ExitStepRange::Describe(TypeBuilder<ExitStepRange>& t) {
    t.Field("minimumStep", &ExitStepRange::minimumStep)
        .Field("maximumStep", &ExitStepRange::maximumStep)
        .Field("machineEvent", &ExitStepRange::machineEvent)
        .As(FieldRole::SendsEvent())
        .Method("HandleTargetStepChanged", &ExitStepRange::HandleTargetStepChanged);
}

void ExitStepRange::Reset() {
    minimumStep = 0;
    maximumStep = 0;
    machineEvent.clear();
}

std::string ExitStepRange::ErrorCheck() const {
    return machineEvent.empty() ? SendsNoEvents : "";
}

void ExitStepRange::HandleTargetStepChanged(int oldStep, int newStep) {
    // With range 3 to 5, a move from 5 to 6 fires, 4 to 3 stays inside and does not, and a jump
    // from 1 to 7 never counts as inside.
    auto inside = [this](int s) { return s >= minimumStep && s <= maximumStep; };
    if (inside(oldStep) && !inside(newStep)) {
        Fire(machineEvent);
    }
}

} // namespace pw::game
