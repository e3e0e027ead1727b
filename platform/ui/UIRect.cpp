/*
 * Turns anchors, pivot and SizeDelta into a local rectangle and an object position, and maps them
 * to and from the screen through the root canvas. GetRect and ParentRect call each other up the
 * hierarchy, with nothing cached, until a root canvas or a parent without a rectangle ends the
 * chain. ApplyPosition is the one place that writes the transform; it records what it wrote so
 * that ReadBack can tell a move made elsewhere from its own.
 */
#include "platform/ui/UIRect.h"

#include "platform/ui/Canvas.h"

#include <cmath>

namespace pw {

PW_COMPONENT(UIRect, Component)

void UIRect::Describe(TypeBuilder<UIRect>& t) {
    t.Field("AnchorMin", &UIRect::_anchorMin);
    t.Field("AnchorMax", &UIRect::_anchorMax);
    t.Field("Pivot", &UIRect::_pivot);
    t.Field("SizeDelta", &UIRect::_sizeDelta);
    t.Field("AnchoredPosition", &UIRect::_anchoredPosition);
    t.Method("SetAnchoredPosition", &UIRect::SetAnchoredPosition);
    t.Method("SetSizeDelta", &UIRect::SetSizeDelta);
}

namespace {

// A root screen canvas takes its rectangle from the screen, not from its own fields.
Canvas* RootCanvasOn(const Object& object) {
    Canvas* canvas = object.Get<Canvas>();
    if (canvas == nullptr) {
        return nullptr;
    }
    Object* parent = object.Parent();
    // The search starts at the parent, so a canvas nested under another yields nullptr and is laid
    // out by its UIRect fields like other elements.
    if (parent != nullptr && parent->GetInParents<Canvas>(true) != nullptr) {
        return nullptr;
    }
    return canvas;
}

} // namespace

UIRect* UIRect::ParentUIRect() const {
    Object* parent = GetObject().Parent();
    return parent == nullptr ? nullptr : parent->Get<UIRect>();
}

Canvas* UIRect::GetCanvas() const {
    Canvas* canvas = GetObject().GetInParents<Canvas>(true);
    return canvas == nullptr ? nullptr : canvas->RootCanvas();
}

RectArea UIRect::ParentRect() const {
    Object* parent = GetObject().Parent();
    if (parent == nullptr) {
        return {};
    }
    if (Canvas* canvas = RootCanvasOn(*parent)) {
        return canvas->GetRect();
    }
    if (auto* rect = parent->Get<UIRect>()) {
        return rect->GetRect();
    }
    return {};
}

Vec2 UIRect::AnchorReference() const {
    RectArea parent = ParentRect();
    // The pivot picks a point between the anchors: anchors 0 and 1 with pivot 0.5 in a parent from
    // -400 to 400 give -400 + 0.5 * 800 = 0.
    Vec2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parent.Min() + anchor * parent.Size();
}

RectArea UIRect::GetRect() const {
    if (Canvas* canvas = RootCanvasOn(GetObject()); canvas != nullptr && canvas->IsScreenSpace()) {
        return canvas->GetRect();
    }
    // Anchors 0 and 1 in an 800 wide parent with SizeDelta -20 give a width of 780; pivot 0.5 then
    // puts the left edge at -390.
    Vec2 size = _sizeDelta + (_anchorMax - _anchorMin) * ParentRect().Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void UIRect::ReadBack() const {
    if (!_written || IsDestroyed()) {
        return;
    }
    Vec3 local = GetObject().LocalPosition();
    if (std::abs(local.x - _lastLocal.x) > 1e-4f || std::abs(local.y - _lastLocal.y) > 1e-4f) {
        // Subtracts the reference of the last write, not a current one, since the parent may have
        // been resized in between. With reference 100 and offset 20 the object stood at 120; found
        // at 150, its offset becomes 50.
        _anchoredPosition = Vec2(local.x, local.y) - _lastReference;
        _lastLocal = Vec2(local.x, local.y);
    }
}

Vec2 UIRect::AnchoredPosition() const {
    ReadBack();
    return _anchoredPosition;
}

void UIRect::ApplyPosition() {
    if (RootCanvasOn(GetObject()) != nullptr) {
        return;
    }
    // Has to run before _lastLocal and _lastReference are replaced below, or a move made elsewhere
    // would be lost.
    ReadBack();
    Vec2 reference = AnchorReference();
    Vec2 p = reference + _anchoredPosition;
    Vec3 local = GetObject().LocalPosition();
    GetObject().SetLocalPosition({p.x, p.y, local.z});
    _lastLocal = p;
    _lastReference = reference;
    _written = true;
}

void UIRect::SetAnchorMin(const Vec2& v) {
    ReadBack();
    _anchorMin = v;
    ApplyPosition();
}

void UIRect::SetAnchorMax(const Vec2& v) {
    ReadBack();
    _anchorMax = v;
    ApplyPosition();
}

void UIRect::SetAnchors(const Vec2& min, const Vec2& max) {
    ReadBack();
    _anchorMin = min;
    _anchorMax = max;
    ApplyPosition();
}

void UIRect::SetPivot(const Vec2& v) {
    ReadBack();
    _pivot = v;
    ApplyPosition();
}

void UIRect::SetSizeDelta(const Vec2& v) {
    // The reference point does not depend on the element's own size, so the object stays put and
    // the rectangle grows round its pivot.
    _sizeDelta = v;
}

void UIRect::SetAnchoredPosition(const Vec2& v) {
    // Takes in an outside move first; otherwise the ReadBack inside ApplyPosition would find it
    // and overwrite the new value.
    ReadBack();
    _anchoredPosition = v;
    ApplyPosition();
}

void UIRect::SetAnchoredX(float x) {
    SetAnchoredPosition({x, AnchoredPosition().y});
}

void UIRect::SetAnchoredY(float y) {
    SetAnchoredPosition({AnchoredPosition().x, y});
}

void UIRect::SetSize(int axis, float size) {
    if (axis != 0 && axis != 1) {
        return;
    }
    // The inverse of GetRect: for a width of 780 with anchors 0 and 1 in an 800 wide parent,
    // SizeDelta becomes 780 - 800 = -20.
    float span = (_anchorMax[axis] - _anchorMin[axis]) * ParentRect().Size()[axis];
    _sizeDelta[axis] = size - span;
}

bool UIRect::ScreenPointToLocal(const Vec2& screenPoint, const Camera* camera, Vec2& local) const {
    Canvas* canvas = GetCanvas();
    if (canvas == nullptr) {
        return false;
    }
    return canvas->ScreenToLocal(GetObject(), screenPoint, camera, local);
}

bool UIRect::ContainsScreenPoint(const Vec2& screenPoint, const Camera* camera) const {
    Vec2 local;
    return ScreenPointToLocal(screenPoint, camera, local) && GetRect().Contains(local);
}

bool UIRect::ScreenCorners(Vec2 out[4], const Camera* camera) const {
    Canvas* canvas = GetCanvas();
    if (canvas == nullptr) {
        return false;
    }
    RectArea r = GetRect();
    const Vec3 corners[4] = {
        {r.X, r.Y, 0}, {r.X, r.Y + r.Height, 0}, {r.X + r.Width, r.Y + r.Height, 0}, {r.X + r.Width, r.Y, 0}};
    for (int i = 0; i < 4; ++i) {
        // On failure the corners already converted stay in out, so its contents mean nothing after
        // false.
        if (!canvas->LocalToScreen(GetObject(), corners[i], camera, out[i])) {
            return false;
        }
    }
    return true;
}

bool UIRect::ScreenBounds(Vec4& out, const Camera* camera) const {
    Vec2 corners[4];
    if (!ScreenCorners(corners, camera)) {
        return false;
    }
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    out = Vec4(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    return true;
}

void UIRect::OnCreate() {
    ApplyPosition();
}

} // namespace pw
