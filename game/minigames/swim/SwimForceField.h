#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics2D.h"

namespace pw::game {

// A zone that pushes the swimmer (a collider tagged "Player") with ForceVector on every physics
// step while it stays inside; default (0, 1), a lift.
class SwimForceField : public Component {
    PW_TYPE(SwimForceField)
public:
    Vec2 ForceVector{0.0f, 1.0f};

    static void Describe(TypeBuilder<SwimForceField>& t);

    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerStay(Collider2D& other) override;

private:
    Ref<Rigidbody2D> _rb;
};

} // namespace pw::game
