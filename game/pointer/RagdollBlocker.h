#pragma once

#include "game/pointer/RagdollDragger.h"
#include "game/story/Navigator.h"
#include "platform/core/Component.h"

#include <string>

namespace pw::game {

// A collider that stops a drag once: the first contact with an object tagged "Ragdoll" stops
// every limb, lets go of the held limb (no new grab for 0.6 s), gives the root limb the impulse
// CollisionForce, switches the blocker's own object off and moves the story one step on.
class RagdollBlocker : public Component {
    PW_TYPE(RagdollBlocker)
public:
    Ref<RagdollDragger> Dragger;
    // The ragdoll's root object (with a RagdollHelper; child 0 is the root limb).
    Ref<Object> RagdollMain;
    // Impulse (N s) given to the root limb.
    Vec2 CollisionForce{0.0f};
    Ref<game::Navigator> Navigator;
    // Carried as data; default "RagdollNoCollision".
    std::string CollisionTag = "RagdollNoCollision";

    static void Describe(TypeBuilder<RagdollBlocker>& t);

    bool IsHit() const { return _isHit; }

    void OnContactEnter(const Contact& contact) override;

private:
    bool _isHit = false;
};

} // namespace pw::game
