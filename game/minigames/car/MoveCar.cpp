/*
 * Adds a shake and a knock to the shared movement, which handles the car's return through _isHit.
 */
#include "game/minigames/car/MoveCar.h"

#include "platform/physics/Contact.h"
#include "platform/tween/TransformTweens.h"

#include <glm/geometric.hpp>

namespace pw::game {

PW_COMPONENT(MoveCar, MoveObject)

namespace {
// How hard a bumped car is knocked away: impulse and angular impulse.
constexpr float KnockImpulse = 6.0f;
constexpr float KnockSpin = 5.0f;
} // namespace

void MoveCar::SetupBounds() {
    if (GetObject().ChildCount() > 0) {
        tween::ShakePosition(*GetObject().Child(0), 10.0f, 0.035f, 9.0f, 90.0f, false, false).SetLoops(-1);
    }
    MoveObject::SetupBounds();
}

void MoveCar::OnContactEnter(const Contact& contact) {
    Object* other = contact.GetObject();
    // _isHit stays set until the car respawns or leaves the square, so further bumps in the same
    // tangle add no second knock.
    if (_isHit || other == nullptr || !(other->CompareTag("Player") || other->CompareTag("Obstacle"))) {
        return;
    }
    Vec3 away3 = GetObject().Position() - other->Position();
    Vec2 away(away3.x, away3.y);
    float length = glm::length(away);
    // The zero check avoids dividing by 0 when both centres coincide. A car 3 right of and 4 above
    // the other gets n (0.6, 0.8), an impulse of (3.6, 4.8) and a spin of +5.
    Vec2 n = length > 0.0f ? away / length : Vec2(0.0f);
    if (Rigidbody2D* body = _rigidBody.Get()) {
        body->AddForce(n * KnockImpulse, ForceMode::Impulse);
        float sign = n.x > 0.0f ? 1.0f : (n.x < 0.0f ? -1.0f : 0.0f);
        body->AddTorque(sign * KnockSpin, ForceMode::Impulse);
    }
    _isHit = true;
}

} // namespace pw::game
