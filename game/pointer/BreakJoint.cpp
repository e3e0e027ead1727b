/*
 * Compares the limb's body with a speed limit and a spin limit on each frame; the first excess
 * switches the hinge off, clones the effect and plays the sound. OnFirstFrame looks up joint and
 * body once, and if either is missing or later destroyed, OnFrame does nothing.
 */
#include "game/pointer/BreakJoint.h"

#include "game/audio/HurtSound.h"
#include "platform/core/Log.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <glm/geometric.hpp>

namespace pw::game {

PW_COMPONENT(BreakJoint, Component)

void BreakJoint::Describe(TypeBuilder<BreakJoint>& t) {
    t.Field("velocityForBrake", &BreakJoint::velocityForBrake)
        .Field("angularVelocityForBrake", &BreakJoint::angularVelocityForBrake)
        .Field("blood", &BreakJoint::blood);
}

void BreakJoint::OnFirstFrame() {
    joint = Ref<HingeJoint2D>(Get<HingeJoint2D>());
    rb = Ref<Rigidbody2D>(Get<Rigidbody2D>());
    if (!joint || !rb) {
        Log::Error("BreakJoint on '" + GetObject().Path() +
                   "': needs a HingeJoint2D and a Rigidbody2D on its object");
    }
}

void BreakJoint::OnFrame() {
    Rigidbody2D* body = rb.Get();
    HingeJoint2D* hinge = joint.Get();
    // A broken joint breaks once: effects and cries on every later frame over the limit would
    // flood the scene.
    if (body == nullptr || hinge == nullptr || _broken) {
        return;
    }
    Vec2 v = body->Velocity();
    // Squared speed saves a square root: at the default 3000, a velocity of (50, 20) gives 2900
    // and holds, while (50, 25) gives 3125 and breaks. Passing one of the two limits is enough,
    // and a value equal to its limit still holds.
    if (glm::dot(v, v) <= velocityForBrake && body->AngularVelocity() <= angularVelocityForBrake) {
        return;
    }
    _broken = true;
    hinge->SetEnabled(false);
    if (blood) {
        // The anchor is given in the object's local space, while the clone needs a world position.
        Vec3 at = GetObject().TransformPoint(Vec3(hinge->Anchor, 0.0f));
        Object* effect = GetWorld().Clone(*blood, at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (effect != nullptr) {
            GetWorld().Destroy(effect, 1.0f);
        }
    } else {
        Log::Warning("BreakJoint on '" + GetObject().Path() +
                     "': blood is not set; the joint breaks without an effect");
    }
    if (auto* hurt = Get<HurtSound>()) {
        hurt->PlaySound();
    }
}

} // namespace pw::game
