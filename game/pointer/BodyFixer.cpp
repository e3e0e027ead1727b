/*
 * Hands the Rigidbody2D found on its own object to the world for destruction; without one,
 * RemoveBody2D does nothing.
 */
#include "game/pointer/BodyFixer.h"

#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw::game {

PW_COMPONENT(BodyFixer, Component)

void BodyFixer::Describe(TypeBuilder<BodyFixer>& t) {
    t.Method("RemoveBody2D", &BodyFixer::RemoveBody2D);
}

void BodyFixer::RemoveBody2D() {
    if (auto* body = Get<Rigidbody2D>()) {
        GetWorld().Destroy(body);
    }
}

} // namespace pw::game
