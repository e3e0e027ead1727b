#pragma once

#include "platform/core/Component.h"
#include "platform/fsm/StateMachine.h"

namespace pw::game {

// Watches a disc that other components turn: once it has been turned clockwise by more than
// _maxAnglesToSpin degrees in all (anticlockwise turning counts back), "OptionSelect2" goes to
// _externalStateMachine and the component switches itself off.
class CDController : public Component {
    PW_TYPE(CDController)
public:
    Ref<StateMachine> _externalStateMachine;
    // Degrees of net clockwise turning needed; default 180.
    float _maxAnglesToSpin = 180.0f;

    static void Describe(TypeBuilder<CDController>& t);

    float TotalAngles() const { return _totalAngles; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    float _angle = 0.0f;
    float _prevAngle = 0.0f;
    float _totalAngles = 0.0f;
};

// The z angle of an object in degrees, 0 to 360.
float ZAngle360(const Object& object);
// A frame's change of angle, where 50 degrees or more counts as 0: it hides the jump at 0/360.
float IgnoreJump(float change);

} // namespace pw::game
