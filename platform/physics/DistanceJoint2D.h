#pragma once

#include "platform/physics/Joint2D.h"

namespace pw {

// A rigid rod (or, with MaxDistanceOnly, a rope) between the anchors.
class DistanceJoint2D : public Joint2D {
    PW_TYPE(DistanceJoint2D)
public:
    DistanceJoint2D() { AutoConfigureConnectedAnchor = false; }
    bool AutoConfigureDistance = true;
    float Distance = 1.0f;
    bool MaxDistanceOnly = false;

    static void Describe(TypeBuilder<DistanceJoint2D>& t);

protected:
    b2Joint* Build(const Frame& frame) override;
    void ParamKey(std::vector<float>& key) const override;
};

} // namespace pw
