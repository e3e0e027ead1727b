/*
 * Turns the base class's frame into a Box2D revolute joint, taking degrees in the fields and
 * radians in Box2D.
 */
#include "platform/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace pw {

PW_COMPONENT(HingeJoint2D, Joint2D)

void HingeJoint2D::Describe(TypeBuilder<HingeJoint2D>& t) {
    t.Field("UseLimits", &HingeJoint2D::UseLimits)
        .Field("LowerAngle", &HingeJoint2D::LowerAngle)
        .Field("UpperAngle", &HingeJoint2D::UpperAngle);
}

b2Joint* HingeJoint2D::Build(const Frame& f) {
    b2RevoluteJointDef def;
    // Box2D measures B relative to A, so the own body must be B for JointAngle's sign.
    def.bodyA = f.Other;
    def.bodyB = f.Own;
    def.localAnchorA = f.Other->GetLocalPoint(b2Vec2(f.OtherAnchorWorld.x, f.OtherAnchorWorld.y));
    def.localAnchorB = f.Own->GetLocalPoint(b2Vec2(f.OwnAnchorWorld.x, f.OwnAnchorWorld.y));
    // Makes the pose at each build the zero: bodies at 50 and 20 degrees give a reference of 30,
    // and JointAngle starts at 0.
    def.referenceAngle = f.Own->GetAngle() - f.Other->GetAngle();
    def.enableLimit = UseLimits;
    // Limits given in reverse still work: 90 and -30 become -30 to 90.
    def.lowerAngle = std::min(LowerAngle, UpperAngle) * Deg2Rad;
    def.upperAngle = std::max(LowerAngle, UpperAngle) * Deg2Rad;
    def.collideConnected = EnableCollision;
    return f.World->CreateJoint(&def);
}

void HingeJoint2D::ParamKey(std::vector<float>& key) const {
    key.insert(key.end(), {UseLimits ? 1.0f : 0.0f, LowerAngle, UpperAngle});
}

float HingeJoint2D::JointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(Box2DJoint());
    return j == nullptr ? 0.0f : j->GetJointAngle() * Rad2Deg;
}

} // namespace pw
