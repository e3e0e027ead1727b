/*
 * Remembers the swimmer's body on entry and applies the force to it on each stay callback.
 */
#include "game/minigames/swim/SwimForceField.h"

#include "game/minigames/swim/Swimmer.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw::game {

PW_COMPONENT(SwimForceField, Component)

void SwimForceField::Describe(TypeBuilder<SwimForceField>& t) {
    t.Field("ForceVector", &SwimForceField::ForceVector);
}

void SwimForceField::OnTriggerEnter(Collider2D& other) {
    // A body already held is not replaced by a later entry.
    if (IsSwimmer(other) && !_rb) {
        _rb = Ref<Rigidbody2D>(other.AttachedBody());
    }
}

void SwimForceField::OnTriggerStay(Collider2D& other) {
    // Other colliders inside the zone must not trigger extra pushes on the swimmer.
    if (!IsSwimmer(other)) {
        return;
    }
    if (Rigidbody2D* body = _rb.Get()) {
        body->AddForce(ForceVector);
    }
}

} // namespace pw::game
