/*
 * Moves a picked prop with the pointer and tells a drawing canvas whether something is held.
 * Pointer events set mouseDown, and OnFrame runs DragStep while that flag and the button state
 * both hold. DragStep either moves the prop already held or casts a ray for a new one;
 * draggingItem, draggedObject and touchOffset carry the hold from frame to frame.
 */
#include "game/minigames/drawing/SimpleDragger.h"

#include "game/minigames/drawing/DrawingCanvas.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

#include <cstdio>

namespace pw::game {

PW_COMPONENT(SimpleDragger, Component)

void SimpleDragger::Describe(TypeBuilder<SimpleDragger>& t) {
    t.Field("Bounds", &SimpleDragger::Bounds)
        .Field("DragCamera", &SimpleDragger::DragCamera)
        .Field("DrawingCanvas", &SimpleDragger::DrawingCanvas)
        .Field("TopBounds", &SimpleDragger::TopBounds)
        .Field("BottomBounds", &SimpleDragger::BottomBounds);
    t.Method("DropItem", &SimpleDragger::DropItem).Method("SetMouseDown", &SimpleDragger::SetMouseDown);
}

Vec3 SimpleDragger::CurrentTouchPosition() const {
    Camera* camera = DragCamera.Get();
    Vec2 pointer = GetWorld().Get<Input>().PointerPosition();
    if (camera == nullptr) {
        // Screen coordinates come back unconverted here, which lets DragStep call this before its
        // own camera check.
        return Vec3(pointer, GetObject().Position().z);
    }
    return camera->ScreenToWorld(Vec3(pointer, GetObject().Position().z));
}

bool SimpleDragger::HasInput() const {
    return GetWorld().Get<Input>().ButtonHeld() && mouseDown;
}

Vec2 SimpleDragger::GetOffsetPosition(const Object& t) const {
    Camera* camera = DragCamera.Get();
    Vec2 pointer = GetWorld().Get<Input>().PointerPosition();
    if (camera == nullptr) {
        // Without a camera t counts as lying at the screen origin.
        return -pointer;
    }
    Vec3 screen = camera->WorldToScreen(t.Position());
    return Vec2(screen.x, screen.y) - pointer;
}

bool SimpleDragger::CheckInputBounds(Vec3 input) {
    // With TopBounds (-3, 2) and BottomBounds (3, -2), the point (0, 1) passes and (3, 0) does
    // not. With both corners at their default no point passes.
    draggingItem = TopBounds.x < input.x && input.x < BottomBounds.x && BottomBounds.y < input.y &&
                   input.y < TopBounds.y;
    return draggingItem;
}

void SimpleDragger::OnPointerDown(const PointerEvent&) {
    mouseDown = true;
}

void SimpleDragger::OnPointerUp(const PointerEvent&) {
    mouseDown = false;
}

void SimpleDragger::TellCanvas(bool drawing) {
    if (pw::game::DrawingCanvas* canvas = DrawingCanvas.Get()) {
        canvas->SetDoDrawing(drawing);
    } else if (!_reportedCanvas) {
        Log::Error("SimpleDragger on '" + GetObject().Path() + "': DrawingCanvas is not set");
        _reportedCanvas = true;
    }
}

void SimpleDragger::OnFrame() {
    if (HasInput()) {
        DragStep();
        return;
    }
    TellCanvas(false);
    // draggedObject is not cleared, so DraggedObject still returns the last prop after a release;
    // IsHolding tells whether it is held.
    draggingItem = false;
}

void SimpleDragger::DragStep() {
    Vec3 p = CurrentTouchPosition();
    Object* held = draggedObject.Get();
    if (draggingItem && held != nullptr) {
        if (CheckInputBounds(p)) {
            char line[96];
            std::snprintf(line, sizeof line, "current pos(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
            Log::Info(line);
            // The offset keeps the grabbed spot under the pointer: a prop at x = 2 picked at 1.5
            // has offset 0.5, so a pointer at 3 puts it at 3.5.
            held->SetPosition(Vec3(p.x + touchOffset.x, p.y + touchOffset.y, held->Position().z));
            return;
        }
        draggingItem = false;
    }
    // Reached with nothing held, or when the pointer has just left the rectangle. Painting goes
    // off first and comes on again only if the ray below finds a prop.
    TellCanvas(false);
    Camera* camera = DragCamera.Get();
    if (camera == nullptr) {
        if (!_reportedCamera) {
            Log::Error("SimpleDragger on '" + GetObject().Path() + "': DragCamera is not set");
            _reportedCamera = true;
        }
        return;
    }
    int layer = GetWorld().Project().LayerOf("Draggable");
    // A negative index would become a huge shift count in the layer mask below, which is
    // undefined.
    if (layer < 0) {
        return;
    }
    Ray ray = camera->ScreenPointToRay(GetWorld().Get<Input>().PointerPosition());
    std::vector<RayHit2D> hits = GetWorld().Get<Physics2D>().CollidersUnderRay(
        ray, Physics2D::Unlimited, 1u << static_cast<unsigned>(layer));
    if (hits.empty()) {
        return;
    }
    Object& object = hits.front().Collider->GetObject();
    TellCanvas(true);
    draggingItem = true;
    draggedObject = Ref<Object>(&object);
    Vec3 position = object.Position();
    // The pick-up frame only records the hold; the bounds test and the moving start with the next
    // DragStep.
    touchOffset = Vec2(position.x - p.x, position.y - p.y);
}

} // namespace pw::game
