/*
 * Supplies what Joint2D leaves to a rod or rope: the fields, the Box2D joint made from them, and
 * the values whose change triggers a rebuild.
 */
#include "platform/physics/DistanceJoint2D.h"

#include <box2d/box2d.h>

namespace pw {

PW_COMPONENT(DistanceJoint2D, Joint2D)

void DistanceJoint2D::Describe(TypeBuilder<DistanceJoint2D>& t) {
    t.Field("AutoConfigureDistance", &DistanceJoint2D::AutoConfigureDistance)
        .Field("Distance", &DistanceJoint2D::Distance)
        .Field("MaxDistanceOnly", &DistanceJoint2D::MaxDistanceOnly);
}

b2Joint* DistanceJoint2D::Build(const Frame& f) {
    // With AutoConfigureDistance on, this overwrites Distance with the anchors' present gap.
    b2DistanceJointDef def = DistanceDef(f, AutoConfigureDistance, Distance);
    // Equal limits keep the length fixed; a zero minimum leaves only the upper bound.
    def.minLength = MaxDistanceOnly ? 0.0f : def.length;
    def.maxLength = def.length;
    def.collideConnected = EnableCollision;
    return f.World->CreateJoint(&def);
}

void DistanceJoint2D::ParamKey(std::vector<float>& key) const {
    key.insert(key.end(), {AutoConfigureDistance ? 1.0f : 0.0f, Distance, MaxDistanceOnly ? 1.0f : 0.0f});
}

} // namespace pw
