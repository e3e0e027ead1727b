#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw::game {

// A body moved by the first touch, or without a touch by the pointer's primary button (a mouse,
// the keyboard's and gamepad's cursor): a touch or press that begins on the body's own collider
// takes hold of it, keeping the offset to the finger, with rotation frozen and no gravity; when
// it ends the body is let go and falls.
class TouchDragController : public Component {
    PW_TYPE(TouchDragController)
public:
    bool MoveAllowed() const { return moveAllowed; }

    void OnCreate() override;
    void OnFrame() override;

private:
    bool OwnCollider(Vec2 p);

    float deltaX = 0.0f;
    float deltaY = 0.0f;
    Ref<Rigidbody2D> rb;
    bool moveAllowed = false;
    bool _reported = false;
};

} // namespace pw::game
