#pragma once

#include "platform/core/Component.h"

namespace pw::game {

class RagdollHelper;

// A trigger that drives a ragdoll onwards while any of its limbs (tagged "Ragdoll") overlaps it:
// every physics step every limb's velocity is set to PushOutsideForce. The body counts as passed
// 0.1 s after it has left without coming back ("CheckForCollide"); a later pass is pushed at a
// third of the speed.
class FlyThroughWall : public Component {
    PW_TYPE(FlyThroughWall)
public:
    // Carried as data.
    Ref<Object> RagdollRoot;
    // Units per second, given to every limb.
    Vec2 PushOutsideForce{0.0f};

    static void Describe(TypeBuilder<FlyThroughWall>& t);

    // Marks the wall as passed unless a limb came back since the last one left.
    void CheckForCollide();

    bool IsHit() const { return _isHit; }

    void OnFirstFrame() override;
    void OnTriggerStay(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

private:
    bool _isHit = false;
    bool _stillCollide = false;
    Ref<RagdollHelper> _ragdollHelper;
};

} // namespace pw::game
