/*
 * Answers a "Player" collider entering the trigger with the effect, the Picked hook and then
 * deactivation; other tags are ignored.
 */
#include "platform/toolkit/Pickable.h"

#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/toolkit/PoolableObject.h"

namespace pw::toolkit {

PW_COMPONENT(Pickable, Component)

void Pickable::Describe(TypeBuilder<Pickable>& t) {
    t.Field("PickEffect", &Pickable::PickEffect);
}

void Pickable::OnTriggerEnter(Collider2D& other) {
    if (!other.GetObject().CompareTag("Player")) {
        return;
    }
    if (PickEffect) {
        GetWorld().Clone(*PickEffect, GetObject().Position(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // Runs while the object is still active, so an override can use it before it leaves play.
    Picked();
    if (auto* poolable = Get<PoolableObject>()) {
        poolable->ReturnToPool();
    } else {
        GetObject().SetActive(false);
    }
}

} // namespace pw::toolkit
