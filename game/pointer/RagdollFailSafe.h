#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Collider2D.h"

namespace pw::game {

class DropZone;

// On the area where a respawned ragdoll should come to rest (a 2D collider): once switched on,
// checks every second whether Player's collider touches it; when it does not, logs where both
// are, has DropZone put the ragdoll back (which switches checking on again 1.5 s later) and
// stops checking.
class RagdollFailSafe : public Component {
    PW_TYPE(RagdollFailSafe)
public:
    // The watched ragdoll part; its collider is used.
    Ref<Object> Player;
    Ref<game::DropZone> DropZone;

    static void Describe(TypeBuilder<RagdollFailSafe>& t);

    // Switches checking on and starts the check routine.
    void SetFlag();

    bool IsChecking() const { return _flag; }

    void OnFirstFrame() override;

private:
    Routine Check();

    Ref<Collider2D> _collider;
    Ref<Collider2D> _playerCollider;
    bool _flag = false;
};

} // namespace pw::game
