#include "game/pointer/DragCursorAnimation.h"

#include "game/pointer/CursorManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

#include <glm/geometric.hpp>

namespace pw::game {

PW_COMPONENT(DragCursorAnimation, Component)

namespace {
// Pixels per frame below which a held pointer counts as still.
constexpr float StillDistance = 0.01f;
} // namespace

void DragCursorAnimation::Describe(TypeBuilder<DragCursorAnimation>& t) {
    t.Method("DisableDrag", &DragCursorAnimation::DisableDrag);
}

void DragCursorAnimation::OnCreate() {
    _transform = &GetObject();
    GetWorld().Get<Input>();
}

void DragCursorAnimation::OnPointerDown(const PointerEvent&) {
    if (!_dragActive) {
        return;
    }
    _isDragging = true;
    // The object's world position: the first held frame compares it with a screen position and
    // so always counts as moving, which starts the follow particles.
    Vec3 p = _transform->Position();
    _lastPos = Vec2(p.x, p.y);
    if (CursorManager* manager = CursorManager::Instance()) {
        manager->DragBegin(GetWorld().Get<Input>().PointerPosition());
    }
}

void DragCursorAnimation::OnFrame() {
    if (!_isDragging || !_dragActive) {
        return;
    }
    Vec2 pointer = GetWorld().Get<Input>().PointerPosition();
    float d = glm::distance(_lastPos, pointer);
    if (CursorManager* manager = CursorManager::Instance()) {
        manager->Drag(pointer, d > StillDistance);
    }
    _lastPos = pointer;
}

void DragCursorAnimation::OnPointerUp(const PointerEvent&) {
    if (!_isDragging) {
        return;
    }
    _isDragging = false;
    if (CursorManager* manager = CursorManager::Instance()) {
        manager->DragEnd(GetWorld().Get<Input>().PointerPosition());
    }
}

void DragCursorAnimation::DisableDrag() {
    _isDragging = false;
    if (CursorManager* manager = CursorManager::Instance()) {
        manager->DragEnd(GetWorld().Get<Input>().PointerPosition());
    }
    _dragActive = false;
}

} // namespace pw::game
