/*
 * Handles one hit per life of the prop: a matching contact sets _hasBonked, halts the mover and
 * starts a delayed fade, and the fade's completion calls Respawn. Respawn undoes those steps and
 * hands the object back to its pool. _hasBonked stays set from the hit until Respawn, so later
 * contacts return early.
 */
#include "game/minigames/runner/BonkObject.h"

#include "game/minigames/runner/MovingObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/toolkit/PoolableObject.h"
#include "platform/tween/Tweens.h"

namespace pw::game {

PW_COMPONENT(BonkObject, Component)

void BonkObject::Describe(TypeBuilder<BonkObject>& t) {
    t.Field("_spriteReference", &BonkObject::_spriteReference)
        .Field("_delayBeforeFade", &BonkObject::_delayBeforeFade)
        .Field("_onShot", &BonkObject::_onShot)
        .Field("BonkAudio", &BonkObject::BonkAudio);
    t.Method("Respawn", &BonkObject::Respawn);
}

void BonkObject::OnFirstFrame() {
    if (!_spriteReference) {
        _spriteReference = Ref<SpriteRenderer>(GetObject().GetInChildren<SpriteRenderer>(true));
    }
    _rb = Ref<Rigidbody2D>(Get<Rigidbody2D>());
    _movingObjectScript = Ref<MovingObject>(Get<MovingObject>());
}

void BonkObject::SetOwnCollider(bool enabled) {
    if (auto* collider = Get<Collider2D>()) {
        collider->SetEnabled(enabled);
    }
}

namespace {
// The setter writes alpha only, so the sprite's tint is kept. Both lambdas hold the sprite by
// reference, so it must outlive the tween.
Tween& FadeSprite(World& world, SpriteRenderer& sprite, float alpha, float duration) {
    return world.Get<Tweens>().To<float>(
        &sprite, [&sprite] { return sprite.Color.a; }, [&sprite](float a) { sprite.Color.a = a; }, alpha,
        duration);
}
} // namespace

void BonkObject::OnContactEnter(const Contact& contact) {
    if (_hasBonked) {
        return;
    }
    Object* other = contact.GetObject();
    // A negative layer index counts as no match, so nothing can bonk the object then.
    int layer = GetWorld().Project().LayerOf("RagdollNoCollision");
    if (other == nullptr || layer < 0 || other->Layer() != layer) {
        return;
    }
    _hasBonked = true;
    if (MovingObject* mover = _movingObjectScript.Get()) {
        mover->SetEnabled(false);
    }
    if (SpriteRenderer* sprite = _spriteReference.Get()) {
        // The callback runs seconds later, so it holds a Ref and checks it instead of capturing
        // this. With the default delay of 1.5 the fade starts 1.5 to 2 seconds after the hit and
        // ends one second later.
        Ref<BonkObject> self(this);
        FadeSprite(GetWorld(), *sprite, 0.0f, 1.0f)
            .SetDelay(_delayBeforeFade + Random::Range(0.0f, 0.5f))
            .OnComplete([self] {
                if (BonkObject* me = self.Get()) {
                    me->Respawn();
                }
            });
    }
    BonkAudio.Raise();
    if (_onShot) {
        SetOwnCollider(false);
    }
}

void BonkObject::Respawn() {
    if (MovingObject* mover = _movingObjectScript.Get()) {
        mover->SetEnabled(true);
    }
    if (auto* poolable = Get<toolkit::PoolableObject>()) {
        poolable->ReturnToPool();
    }
    _hasBonked = false;
    if (SpriteRenderer* sprite = _spriteReference.Get()) {
        FadeSprite(GetWorld(), *sprite, 1.0f, 0.1f);
    }
    // Done whatever _onShot says; a collider that was never switched off just stays on.
    SetOwnCollider(true);
}

} // namespace pw::game
