#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Component.h"

namespace pw {
class HingeJoint2D;
class Rigidbody2D;
} // namespace pw

namespace pw::game {

// A limb whose hinge breaks when the limb moves or spins too fast: the joint is switched off, a
// blood effect is cloned at the joint (gone after 1 s) and the limb's HurtSound cries.
class BreakJoint : public Component {
    PW_TYPE(BreakJoint)
public:
    // Limit on the squared speed, units squared per second squared; default 3000.
    float velocityForBrake = 3000.0f;
    // Limit on the spin, degrees per second; only counter-clockwise spin is compared; default 2500.
    float angularVelocityForBrake = 2500.0f;
    AssetRef<Template> blood;

    static void Describe(TypeBuilder<BreakJoint>& t);

    bool IsBroken() const { return _broken; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<HingeJoint2D> joint;
    Ref<Rigidbody2D> rb;
    bool _broken = false;
};

} // namespace pw::game
