#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"

namespace pw {
class Rigidbody2D;
class SpriteRenderer;
} // namespace pw

namespace pw::game {

class MovingObject;

// A moving pooled prop that a thrown ragdoll (an object on the layer "RagdollNoCollision")
// knocks out: it stops, fades away after a while and goes back to its pool, ready to come back
// opaque and moving. Contacts during the fade change nothing.
class BonkObject : public Component {
    PW_TYPE(BonkObject)
public:
    // The sprite to fade; empty: the first sprite renderer below, taken on the first frame.
    Ref<SpriteRenderer> _spriteReference;
    // Seconds before the fade; default 1.5 (plus up to 0.5 at random).
    float _delayBeforeFade = 1.5f;
    // Also switch the own collider off when bonked; default false.
    bool _onShot = false;
    DesignerEvent BonkAudio;

    static void Describe(TypeBuilder<BonkObject>& t);

    bool HasBonked() const { return _hasBonked; }
    void Respawn();

    void OnFirstFrame() override;
    void OnContactEnter(const Contact& contact) override;

private:
    void SetOwnCollider(bool enabled);
    Ref<MovingObject> _movingObjectScript;
    bool _hasBonked = false;
    Ref<Rigidbody2D> _rb;
};

} // namespace pw::game
