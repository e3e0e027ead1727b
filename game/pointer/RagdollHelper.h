#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"

#include <vector>

namespace pw::game {

// On a ragdoll's root object: operations on all limbs, the Rigidbody2Ds of the root's direct
// children in child order, taken on the first frame. Unless AutoActivateRagdoll, every limb
// starts with gravity scale 0, so the body floats until gravity is started.
class RagdollHelper : public Component {
    PW_TYPE(RagdollHelper)
public:
    bool AutoActivateRagdoll = false;

    static void Describe(TypeBuilder<RagdollHelper>& t);

    // Tweens every limb's gravity scale to 1 (state true) or 0 (false) over 1 s.
    void EnableRagdoll(bool state);
    // Every limb's velocity = (0, 0).
    void ResetVelocity();
    // Every limb's velocity = move.
    void MoveBody(Vec2 move);
    // Every limb's gravity scale = 0 or 1 at once.
    void StopGravity();
    void StartGravity();

    const std::vector<Ref<Rigidbody2D>>& Limbs() const { return _limbs; }

    void OnFirstFrame() override;

private:
    void SetGravity(float scale);

    std::vector<Ref<Rigidbody2D>> _limbs;
};

} // namespace pw::game
