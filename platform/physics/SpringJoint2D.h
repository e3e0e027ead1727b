#pragma once

#include "platform/physics/Joint2D.h"

namespace pw {

// A spring between the anchors: it pulls them towards Distance apart.
class SpringJoint2D : public Joint2D {
    PW_TYPE(SpringJoint2D)
public:
    SpringJoint2D() { AutoConfigureConnectedAnchor = false; }
    bool AutoConfigureDistance = true; // on: Distance is the anchors' distance when built
    float Distance = 1.0f;             // units
    float Frequency = 1.0f;            // oscillations per second; 0 or less makes it rigid
    float DampingRatio = 0.0f;         // 0 none, 1 critical

    static void Describe(TypeBuilder<SpringJoint2D>& t);

protected:
    b2Joint* Build(const Frame& frame) override;
    void ParamKey(std::vector<float>& key) const override;
};

} // namespace pw
