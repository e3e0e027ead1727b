#pragma once

#include "platform/core/Math.h"

namespace pw {

class Collider2D;
class Object;
class Rigidbody2D;

struct ContactPoint2D {
    Vec2 Point{0.0f};     // world position
    Vec2 Normal{0.0f};    // unit, pointing from the other collider towards the own one
    float Separation = 0; // negative when overlapping
};

// What a contact message tells the receiving component. The pointers are valid during the call.
struct Contact {
    Collider2D* Collider = nullptr;    // the other collider
    Collider2D* OwnCollider = nullptr; // the receiver's collider
    Rigidbody2D* Body = nullptr;       // the other collider's body, or nullptr for a static collider
    // The other body's velocity minus the own body's (units per second) as the contact began
    // (for stay messages: as it is after the step).
    Vec2 RelativeVelocity{0.0f};
    ContactPoint2D Points[2];
    int PointCount = 0;

    // The other collider's object.
    Object* GetObject() const;
};

} // namespace pw
