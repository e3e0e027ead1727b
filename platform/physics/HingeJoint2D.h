#pragma once

#include "platform/physics/Joint2D.h"

namespace pw {

// A pin: the anchors stay together and the own body turns about them, optionally within
// limits on its angle relative to the connected body (degrees, 0 where it was when built).
class HingeJoint2D : public Joint2D {
    PW_TYPE(HingeJoint2D)
public:
    bool UseLimits = false;
    float LowerAngle = 0.0f;
    float UpperAngle = 359.0f;

    static void Describe(TypeBuilder<HingeJoint2D>& t);
    // The own body's angle relative to the connected one, degrees; 0 while not built.
    float JointAngle() const;

protected:
    b2Joint* Build(const Frame& frame) override;
    void ParamKey(std::vector<float>& key) const override;
};

} // namespace pw
