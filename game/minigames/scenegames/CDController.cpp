/*
 * Adds up the frame-to-frame change of the z angle and compares the sum with a limit. The two
 * angle helpers have external linkage because the clock hand uses them too.
 */
#include "game/minigames/scenegames/CDController.h"

#include "platform/core/Log.h"

#include <cmath>

namespace pw::game {

PW_COMPONENT(CDController, Component)

namespace {
constexpr float JumpDegrees = 50.0f;
}

float ZAngle360(const Object& object) {
    // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 below.
    float z = std::fmod(object.EulerAngles().z, 360.0f);
    return z < 0.0f ? z + 360.0f : z;
}

float IgnoreJump(float change) {
    return std::fabs(change) >= JumpDegrees ? 0.0f : change;
}

void CDController::Describe(TypeBuilder<CDController>& t) {
    t.Field("_externalStateMachine", &CDController::_externalStateMachine)
        .As(FieldRole::SendsFixedEvent("OptionSelect2"))
        .Field("_maxAnglesToSpin", &CDController::_maxAnglesToSpin);
}

void CDController::OnFirstFrame() {
    _totalAngles = ZAngle360(GetObject());
}

void CDController::OnFrame() {
    float z = ZAngle360(GetObject());
    // Previous minus current makes clockwise turning positive. Passing from 5 to 355 gives -350,
    // which counts as 0.
    _angle = IgnoreJump(_prevAngle - z);
    _prevAngle = z;
    _totalAngles += _angle;
    if (_totalAngles > _maxAnglesToSpin) {
        SendEventTo(_externalStateMachine, "OptionSelect2", *this, "_externalStateMachine");
        SetEnabled(false);
    }
}

} // namespace pw::game
