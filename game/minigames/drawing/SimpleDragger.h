#pragma once

#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRect.h"

namespace pw::game {

class DrawingCanvas;

// Drags flat props over a drawing canvas. Its object carries a collider, so that a press on it is
// reported; while the button is held after such a press, a prop on the "Draggable" layer under
// the pointer is picked up and then follows the pointer, as long as the pointer stays strictly
// inside the world rectangle from TopBounds (left, top) to BottomBounds (right, bottom). The
// canvas paints only while something is held.
class SimpleDragger : public Component {
    PW_TYPE(SimpleDragger)
public:
    // Designer reference; not read.
    Ref<UIRect> Bounds;
    // Converts between screen and world.
    Ref<Camera> DragCamera;
    // Told whether an item is held; must be set.
    Ref<pw::game::DrawingCanvas> DrawingCanvas;
    // Top-left (x left edge, y top edge) and bottom-right (x right edge, y bottom edge) corners
    // of the drag rectangle, world units; default (0, 0) each.
    Vec2 TopBounds{0.0f};
    Vec2 BottomBounds{0.0f};

    static void Describe(TypeBuilder<SimpleDragger>& t);

    // The pointer at the dragger's own world z, in world space through DragCamera.
    Vec3 CurrentTouchPosition() const;
    // The primary button is held after a press on the dragger's own collider.
    bool HasInput() const;

    void DropItem() { draggingItem = false; }
    void SetMouseDown() { mouseDown = false; }
    // The screen position of t (through DragCamera) minus the pointer's screen position.
    Vec2 GetOffsetPosition(const Object& t) const;
    // Whether input lies strictly inside the drag rectangle; also stored as the held state.
    bool CheckInputBounds(Vec3 input);

    bool IsHolding() const { return draggingItem; }
    Object* DraggedObject() const { return draggedObject.Get(); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnFrame() override;

private:
    void DragStep();
    void TellCanvas(bool drawing);

    bool draggingItem = false;
    Ref<Object> draggedObject;
    Vec2 touchOffset{0.0f};
    bool mouseDown = false;
    bool _reportedCanvas = false;
    bool _reportedCamera = false;
};

} // namespace pw::game
