#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"
#include "platform/ui/UIRect.h"

namespace pw {

// A view that shows part of a larger Content rectangle through its Viewport and scrolls it by
// dragging. The normalised position runs 0..1 per axis: horizontally 0 shows the content's left
// end and 1 its right end; vertically 0 shows the bottom and 1 the top. Dragging moves the
// content with the pointer, held so that it always covers the viewport (content smaller than
// the viewport stays at its top-left). When drawn, what lies outside the viewport is clipped
// (screen canvases).
class ScrollView : public Component {
    PW_TYPE(ScrollView)
public:
    Ref<UIRect> Content;
    // The visible area; none: the view's own rectangle.
    Ref<UIRect> Viewport;
    bool Horizontal = true;
    bool Vertical = true;
    // Clip what lies outside the viewport; default true.
    bool ClipContent = true;
    // Raised with the new normalised position ([x, y]) whenever it changes, at once.
    DesignerEvent OnValueChanged;

    static void Describe(TypeBuilder<ScrollView>& t);

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(const Vec2& position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    void StopMovement() { _dragging = false; }

    // The viewport's bounds on screen, (x, y, width, height) in pixels from the top-left.
    bool ViewportScreenRect(Vec4& out) const;

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    UIRect* ViewRect() const;
    // The content's and the viewport's rectangles in the viewport's space.
    bool Bounds(RectArea& content, RectArea& view) const;
    void SetAxis(int axis, float value);

    bool _dragging = false;
    Vec2 _dragStartLocal{0.0f};
    Vec2 _contentStart{0.0f};
};

} // namespace pw
