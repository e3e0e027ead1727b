/*
 * Reduces each frame's input to one phase at one screen point, and maps that point to the world at
 * the object's depth. The phase then takes hold of the body, drags it or lets it go. The hold
 * lasts between frames through moveAllowed and the grab offset.
 */
#include "game/minigames/scenegames/TouchDragController.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace pw::game {

PW_COMPONENT(TouchDragController, Component)

void TouchDragController::OnCreate() {
    rb = Ref<Rigidbody2D>(GetObject().Get<Rigidbody2D>());
    GetWorld().Get<Input>();
}

// Physics returns a single collider for p, so another body's collider returned there prevents the
// grab.
bool TouchDragController::OwnCollider(Vec2 p) {
    Collider2D* under = GetWorld().Get<Physics2D>().OverlapPoint(p);
    return under != nullptr && under->AttachedBody() == rb.Get();
}

void TouchDragController::OnFrame() {
    Input& input = GetWorld().Get<Input>();
    // The first touch; without one, the primary button of the pointer (a mouse, or the keyboard's
    // and gamepad's cursor) as a touch of its own.
    Vec2 position = input.PointerPosition();
    TouchPhase phase = TouchPhase::Stationary;
    if (input.TouchCount() > 0) {
        position = input.Touches().front().Position;
        phase = input.Touches().front().Phase;
    } else if (input.ButtonDown()) {
        phase = TouchPhase::Began;
    } else if (input.ButtonUp()) {
        phase = TouchPhase::Ended;
    } else if (input.ButtonHeld() && input.PointerDelta() != Vec2(0.0f)) {
        phase = TouchPhase::Moved;
    } else {
        return;
    }
    Rigidbody2D* body = rb.Get();
    Camera* camera = Camera::Main(GetWorld());
    if (body == nullptr || camera == nullptr) {
        // Frames without input have already returned, so a missing part is reported at the first
        // input, and once.
        if (!_reported) {
            Log::Error("TouchDragController on '" + GetObject().Path() +
                       "': needs a Rigidbody2D on its object and a main camera");
            _reported = true;
        }
        return;
    }
    Vec3 world = camera->ScreenToWorld(Vec3(position, camera->DepthOf(GetObject().Position())));
    Vec2 p(world.x, world.y);
    Vec2 at = body->Position();
    switch (phase) {
    case TouchPhase::Began:
        if (OwnCollider(p)) {
            // A press at x 3.0 on a body at 2.5 gives deltaX 0.5; a finger at 4.0 then moves the
            // body to 3.5, not under the finger.
            deltaX = p.x - at.x;
            deltaY = p.y - at.y;
            moveAllowed = true;
            body->FreezeRotation = true;
            body->SetVelocity(Vec2(0.0f));
            body->GravityScale = 0.0f;
        }
        break;
    case TouchPhase::Moved:
        // While the point is off the collider nothing moves, but the hold stays and dragging can
        // resume.
        if (moveAllowed && OwnCollider(p)) {
            body->MoveTo(Vec2(p.x - deltaX, p.y - deltaY));
        }
        break;
    case TouchPhase::Ended:
        // Runs for a press that never took hold too; the gravity scale becomes 1 whatever it was
        // before.
        moveAllowed = false;
        body->FreezeRotation = false;
        body->GravityScale = 1.0f;
        break;
    case TouchPhase::Stationary:
        break;
    }
}

} // namespace pw::game
