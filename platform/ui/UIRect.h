#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

class Camera;
class Canvas;

// An axis-aligned rectangle: corner (X, Y) is the lower-left one, y grows upwards.
struct RectArea {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    Vec2 Min() const { return {X, Y}; }
    Vec2 Max() const { return {X + Width, Y + Height}; }
    Vec2 Size() const { return {Width, Height}; }
    Vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    // Edges count as inside.
    bool Contains(const Vec2& p) const {
        return p.x >= X && p.y >= Y && p.x <= X + Width && p.y <= Y + Height;
    }
};

// The rectangle of a UI element, placed inside its parent's rectangle. Anchors (0..1 of the
// parent's rectangle, from its lower-left corner) give the reference points: when both anchors
// are equal the element keeps its size (SizeDelta); when they differ the element stretches
// with its parent and SizeDelta is added to the anchored span. The pivot (0..1 of the element's
// own rectangle) is the point the anchored position places, relative to the anchors' pivot-
// weighted reference point. Units are canvas units (reference pixels on a screen canvas).
//
// The element's object keeps its own transform: the rectangle writes the object's local x and
// y. A move of the object made elsewhere (a tween of the local position, a drag) is read back
// into the anchored position the next time the rectangle is laid out or asked for it. When the
// rectangle is created its anchored position places the object (an object "position" in the
// data is replaced).
class UIRect : public Component {
    PW_TYPE(UIRect)
public:
    static void Describe(TypeBuilder<UIRect>& t);

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    Vec2 AnchoredPosition() const;
    void SetAnchorMin(const Vec2& v);
    void SetAnchorMax(const Vec2& v);
    void SetAnchors(const Vec2& min, const Vec2& max);
    void SetPivot(const Vec2& v);
    void SetSizeDelta(const Vec2& v);
    void SetAnchoredPosition(const Vec2& v);
    void SetAnchoredX(float x);
    void SetAnchoredY(float y);
    // Sets the width (axis 0) or height (axis 1) that results, whatever the anchors.
    void SetSize(int axis, float size);

    // The element's rectangle in its own local space (the pivot at the origin).
    RectArea GetRect() const;
    float Width() const { return GetRect().Width; }
    float Height() const { return GetRect().Height; }
    // The rectangle of the parent element (the canvas's for a top element; empty without one).
    RectArea ParentRect() const;
    // The nearest UIRect above this one, or nullptr.
    UIRect* ParentUIRect() const;
    Canvas* GetCanvas() const;

    // Writes the object's local x and y from the anchored position (after reading back a move
    // made elsewhere). The canvas calls it for every element when it lays out.
    void ApplyPosition();

    // Converts a screen point (pixels, origin top-left) into this rectangle's local space.
    // camera is used for a world-space canvas (nullptr: the main camera) and ignored on a screen
    // canvas. False when the point cannot be mapped (no canvas, no camera, the ray misses).
    bool ScreenPointToLocal(const Vec2& screenPoint, const Camera* camera, Vec2& local) const;
    // Whether a screen point falls inside this rectangle.
    bool ContainsScreenPoint(const Vec2& screenPoint, const Camera* camera = nullptr) const;
    // The rectangle's corners in screen pixels (lower-left, upper-left, upper-right,
    // lower-right of the local rectangle).
    bool ScreenCorners(Vec2 out[4], const Camera* camera = nullptr) const;
    // The screen-aligned box round those corners: x, y (lower-left) and width, height in pixels.
    bool ScreenBounds(Vec4& out, const Camera* camera = nullptr) const;

    void OnCreate() override;

private:
    Vec2 AnchorReference() const;
    // Folds a move of the object made elsewhere into _anchoredPosition.
    void ReadBack() const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100.0f, 100.0f};
    mutable Vec2 _anchoredPosition{0.0f};
    // What the last write put into the object's local position, and the reference point then.
    mutable bool _written = false;
    mutable Vec2 _lastLocal{0.0f};
    mutable Vec2 _lastReference{0.0f};
};

} // namespace pw
