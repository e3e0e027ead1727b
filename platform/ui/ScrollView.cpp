/*
 * Moves the Content rectangle in answer to pointer drags and to normalised positions set by code.
 * Both routes measure content and viewport through Bounds, then let SetAxis clamp the position and
 * shift the content one axis at a time. The position itself is never stored but worked out from
 * the rectangles on request. Only a drag keeps state: OnBeginDrag records where it started, and
 * OnDrag does nothing without that.
 */
#include "platform/ui/ScrollView.h"

#include "platform/input/PointerEvent.h"

#include <algorithm>
#include <cmath>

namespace pw {

PW_COMPONENT(ScrollView, Component)

void ScrollView::Describe(TypeBuilder<ScrollView>& t) {
    t.Field("Content", &ScrollView::Content);
    t.Field("Viewport", &ScrollView::Viewport);
    t.Field("Horizontal", &ScrollView::Horizontal);
    t.Field("Vertical", &ScrollView::Vertical);
    t.Field("ClipContent", &ScrollView::ClipContent);
    t.Field("OnValueChanged", &ScrollView::OnValueChanged);
    t.Method("SetNormalizedPosition", &ScrollView::SetNormalizedPosition);
    t.Method("SetHorizontalNormalizedPosition", &ScrollView::SetHorizontalNormalizedPosition);
    t.Method("SetVerticalNormalizedPosition", &ScrollView::SetVerticalNormalizedPosition);
    t.Method("StopMovement", &ScrollView::StopMovement);
}

UIRect* ScrollView::ViewRect() const {
    if (UIRect* view = Viewport.Get()) {
        return view;
    }
    return GetObject().Get<UIRect>();
}

// Maps two opposite corners of the content into the viewport's space, so differences in offset and
// scale are accounted for. A mirroring scale can swap the corners, hence the min and abs. On false
// both outputs are left untouched.
bool ScrollView::Bounds(RectArea& content, RectArea& view) const {
    UIRect* contentRect = Content.Get();
    UIRect* viewRect = ViewRect();
    if (contentRect == nullptr || viewRect == nullptr) {
        return false;
    }
    view = viewRect->GetRect();
    RectArea c = contentRect->GetRect();
    Mat4 m = viewRect->GetObject().WorldToLocal() * contentRect->GetObject().LocalToWorld();
    Vec3 a(m * Vec4(c.X, c.Y, 0.0f, 1.0f));
    Vec3 b(m * Vec4(c.X + c.Width, c.Y + c.Height, 0.0f, 1.0f));
    content = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    return true;
}

Vec2 ScrollView::NormalizedPosition() const {
    RectArea content;
    RectArea view;
    if (!Bounds(content, view)) {
        return Vec2(0.0f);
    }
    Vec2 out{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        float range = content.Size()[axis] - view.Size()[axis];
        if (range > 1e-4f) {
            // Content 300 high in a view 100 high has a range of 200; with its lower edge 50 below
            // the view's this gives 0.25. The result is not clamped: OnDrag needs to see values
            // outside 0..1.
            out[axis] = (view.Min()[axis] - content.Min()[axis]) / range;
        } else {
            // Content that fits shows its top (vertical) or its left end (horizontal).
            out[axis] = axis == 1 ? 1.0f : 0.0f;
        }
    }
    return out;
}

void ScrollView::SetAxis(int axis, float value) {
    RectArea content;
    RectArea view;
    UIRect* contentRect = Content.Get();
    if (!Bounds(content, view) || !std::isfinite(value)) {
        return;
    }
    float range = content.Size()[axis] - view.Size()[axis];
    // Content that fits ignores value: 60 high in a view from 0 to 100, its lower edge goes to 40,
    // so the tops meet.
    float targetMin = range > 1e-4f
                          ? view.Min()[axis] - Clamp01(value) * range
                          : (axis == 1 ? view.Max()[axis] - content.Size()[axis] : view.Min()[axis]);
    float delta = targetMin - content.Min()[axis];
    if (std::abs(delta) < 1e-5f) {
        return;
    }
    Vec2 p = contentRect->AnchoredPosition();
    p[axis] += delta;
    contentRect->SetAnchoredPosition(p);
}

void ScrollView::SetNormalizedPosition(const Vec2& position) {
    Vec2 before = NormalizedPosition();
    SetAxis(0, position.x);
    SetAxis(1, position.y);
    // Read back rather than taken from the argument, so listeners get the clamped position, and
    // one event covers both axes.
    Vec2 after = NormalizedPosition();
    if (glm::any(glm::greaterThan(glm::abs(after - before), Vec2(1e-5f)))) {
        OnValueChanged.Raise({Value::array({after.x, after.y})});
    }
}

void ScrollView::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, NormalizedPosition().y});
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({NormalizedPosition().x, y});
}

bool ScrollView::ViewportScreenRect(Vec4& out) const {
    UIRect* view = ViewRect();
    return view != nullptr && view->ScreenBounds(out);
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    UIRect* view = ViewRect();
    UIRect* content = Content.Get();
    if (event.Button != PointerButton::Primary || view == nullptr || content == nullptr) {
        return;
    }
    // Kept in the viewport's space, since a point in the content's space would shift as the
    // content moves.
    if (!view->ScreenPointToLocal(event.Position, nullptr, _dragStartLocal)) {
        return;
    }
    _contentStart = content->AnchoredPosition();
    _dragging = true;
}

void ScrollView::OnDrag(const PointerEvent& event) {
    UIRect* view = ViewRect();
    UIRect* content = Content.Get();
    Vec2 local;
    if (!_dragging || view == nullptr || content == nullptr ||
        !view->ScreenPointToLocal(event.Position, nullptr, local)) {
        return;
    }
    Vec2 before = NormalizedPosition();
    Vec2 delta = local - _dragStartLocal;
    // Counted from the start of the drag, not from the last event: a pointer 30 past the end that
    // comes back 10 is still 20 past, and the content stays put. A position set by code during a
    // drag is therefore overwritten by the next drag event, unless StopMovement ended the drag.
    Vec2 p = _contentStart;
    if (Horizontal) {
        p.x += delta.x;
    }
    if (Vertical) {
        p.y += delta.y;
    }
    content->SetAnchoredPosition(p);
    // Held inside the content's range.
    Vec2 now = NormalizedPosition();
    // SetAxis clamps, so a reading of 1.1 is pulled back to 1.
    SetAxis(0, now.x);
    SetAxis(1, now.y);
    Vec2 after = NormalizedPosition();
    if (glm::any(glm::greaterThan(glm::abs(after - before), Vec2(1e-5f)))) {
        OnValueChanged.Raise({Value::array({after.x, after.y})});
    }
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    _dragging = false;
}

} // namespace pw
