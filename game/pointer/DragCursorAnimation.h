#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// On a draggable object with a collider: a press starts the cursor manager's drag feedback,
// every held frame reports whether the pointer moved, the release ends it. DisableDrag ends
// the feedback at once and switches it off for this object for good.
class DragCursorAnimation : public Component {
    PW_TYPE(DragCursorAnimation)
public:
    static void Describe(TypeBuilder<DragCursorAnimation>& t);

    void DisableDrag();

    bool IsDragging() const { return _isDragging; }
    bool IsDragActive() const { return _dragActive; }

    void OnCreate() override;
    void OnFrame() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    bool _isDragging = false;
    bool _dragActive = true;
    Object* _transform = nullptr;
    Vec2 _lastPos{0.0f};
};

} // namespace pw::game
