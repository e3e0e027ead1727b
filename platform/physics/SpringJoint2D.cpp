/*
 * Builds a Box2D distance joint from the designer fields, a spring when Frequency is above zero
 * and a rigid rod otherwise.
 */
#include "platform/physics/SpringJoint2D.h"

#include <box2d/box2d.h>

#include <cfloat>

namespace pw {

PW_COMPONENT(SpringJoint2D, Joint2D)

void SpringJoint2D::Describe(TypeBuilder<SpringJoint2D>& t) {
    t.Field("AutoConfigureDistance", &SpringJoint2D::AutoConfigureDistance)
        .Field("Distance", &SpringJoint2D::Distance)
        .Field("Frequency", &SpringJoint2D::Frequency)
        .Field("DampingRatio", &SpringJoint2D::DampingRatio);
}

b2Joint* SpringJoint2D::Build(const Frame& f) {
    b2DistanceJointDef def = DistanceDef(f, AutoConfigureDistance, Distance);
    def.collideConnected = EnableCollision;
    if (Frequency > 0.0f) {
        // Limits this wide leave the length to the spring alone.
        def.minLength = 0.0f;
        def.maxLength = FLT_MAX;
        // Stiffness and damping are computed from both bodies' current masses, so a later mass
        // change does not alter them.
        b2LinearStiffness(def.stiffness, def.damping, Frequency, DampingRatio, def.bodyA, def.bodyB);
    } else {
        // Equal limits allow no stretch, so the length stays fixed.
        def.minLength = def.length;
        def.maxLength = def.length;
    }
    return f.World->CreateJoint(&def);
}

void SpringJoint2D::ParamKey(std::vector<float>& key) const {
    key.insert(key.end(), {AutoConfigureDistance ? 1.0f : 0.0f, Distance, Frequency, DampingRatio});
}

} // namespace pw
