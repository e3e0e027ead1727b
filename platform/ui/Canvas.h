#pragma once

#include "platform/render/Drawable.h"
#include "platform/ui/UIRect.h"

namespace pw {

class Camera;
class Graphic;

enum class CanvasMode { ScreenSpace, WorldSpace };
PW_ENUM(CanvasMode, {"ScreenSpace", 0}, {"WorldSpace", 1})

// The root of a UI hierarchy. A screen canvas covers the whole screen and is scaled so that
// ReferenceResolution fits it (MatchWidthOrHeight blends between fitting the width, 0, and
// the height, 1); its units are reference pixels with the origin at the screen's centre and y
// upwards. A world canvas lies in the scene: its object's transform places it and its own
// UIRect gives its size, and every camera whose culling mask has its layer draws it.
//
// Each frame (late hooks, and again before drawing) the canvas lays out its hierarchy: layout
// groups and size fitters first, then every element's position. When drawn it submits the
// quads of its graphics in hierarchy order (parents before children, siblings in order), with
// canvas-group alpha multiplied down the hierarchy. A canvas below another canvas is drawn as
// part of the outer one; with OverrideSorting its subtree is drawn after all of the outer
// canvas's other graphics (on top of them) and pointer rays meet it first.
class Canvas : public Drawable {
    PW_TYPE(Canvas)
public:
    CanvasMode RenderMode = CanvasMode::ScreenSpace;
    // Reference pixels of a screen canvas, default 1920 x 1080.
    Vec2 ReferenceResolution{1920.0f, 1080.0f};
    // 0 fits the width, 1 the height; default 0.5.
    float MatchWidthOrHeight = 0.5f;
    // Screen canvases draw in increasing order (later ones on top); world canvases use it as
    // their sorting order. Default 0.
    int SortingOrder = 0;
    int SortingLayer = 0;
    // On a canvas below another: draw this subtree on top of the outer canvas's hierarchy (an
    // open drop-down list over the widgets after it). Default false.
    bool OverrideSorting = false;

    static void Describe(TypeBuilder<Canvas>& t);

    // Screen pixels per canvas unit (1 for a world canvas).
    float ScaleFactor() const;
    // The canvas's rectangle in its own space.
    RectArea GetRect() const;
    bool IsScreenSpace() const { return RenderMode == CanvasMode::ScreenSpace; }
    // The outermost canvas above (or at) this one.
    Canvas* RootCanvas();
    // Whether the object holds an enabled nested canvas that overrides sorting.
    static bool DrawsOnTop(const Object& object);

    // Lays out the hierarchy now (size fitters, layout groups, positions).
    void UpdateLayout();

    // From an element's local space to screen pixels (origin top-left). For a world canvas the
    // camera is used (nullptr: the main camera); false without one.
    bool LocalToScreen(const Object& element, const Vec3& local, const Camera* camera, Vec2& screen) const;
    // A screen point onto the plane of an element, in its local space.
    bool ScreenToLocal(const Object& element, const Vec2& screen, const Camera* camera, Vec2& local) const;
    // The element's local space to the canvas's own space.
    Mat4 ElementToCanvas(const Object& element) const;

    // The screen's size in pixels, as the renderer draws it (the reference resolution while
    // nothing is open).
    Vec2 ScreenSize() const;

    void Submit(Renderer& renderer) override;
    void OnEnable() override;
    void OnLateFrame() override;

private:
    const Camera* PickCamera(const Camera* camera) const;
};

} // namespace pw
