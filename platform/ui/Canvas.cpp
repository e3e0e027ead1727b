/*
 * Lays out a hierarchy of elements, turns its graphics into draw items and maps points between
 * elements and the screen. On a nested canvas the late hook and the draw call do nothing; the walk
 * of the outermost one reaches its elements. That walk hands alpha and clip rectangle down by
 * value and queues on-top subtrees for a second round. Drawing and point mapping share screen size
 * and scale factor, so pointer positions agree with what is shown.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIRaycaster.h"

#include <algorithm>
#include <cmath>

namespace pw {

PW_COMPONENT(Canvas, Drawable)

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("RenderMode", &Canvas::RenderMode);
    t.Field("ReferenceResolution", &Canvas::ReferenceResolution);
    t.Field("MatchWidthOrHeight", &Canvas::MatchWidthOrHeight);
    t.Field("SortingOrder", &Canvas::SortingOrder);
    t.Field("SortingLayer", &Canvas::SortingLayer);
    t.Field("OverrideSorting", &Canvas::OverrideSorting);
    t.Method("UpdateLayout", &Canvas::UpdateLayout);
}

Vec2 Canvas::ScreenSize() const {
    // Without a display, or while its width is 0, the reference resolution stands in, which makes
    // the scale factor 1.
    if (auto* display = GetWorld().Find<Display>(); display != nullptr && display->Width() > 0) {
        return {static_cast<float>(display->Width()), static_cast<float>(display->Height())};
    }
    return ReferenceResolution;
}

float Canvas::ScaleFactor() const {
    if (!IsScreenSpace()) {
        return 1.0f;
    }
    Vec2 screen = ScreenSize();
    if (ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f) {
        return 1.0f;
    }
    // Blending in log space keeps the scale symmetric: half-way between 2x and 0.5x is 1x.
    float logWidth = std::log2(screen.x / ReferenceResolution.x);
    float logHeight = std::log2(screen.y / ReferenceResolution.y);
    // With a 1920 x 1080 reference, a 3840 x 1080 screen gives logarithms 1 and 0; a match of 0.5
    // blends them to 0.5, a scale of about 1.41.
    return std::exp2(Lerp(logWidth, logHeight, Clamp01(MatchWidthOrHeight)));
}

RectArea Canvas::GetRect() const {
    if (IsScreenSpace()) {
        // A 3840 x 2160 screen at scale 2 is 1920 x 1080 units, so the rectangle starts at (-960,
        // -540).
        Vec2 size = ScreenSize() / ScaleFactor();
        return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    if (auto* rect = GetObject().Get<UIRect>()) {
        return rect->GetRect();
    }
    return {-ReferenceResolution.x * 0.5f, -ReferenceResolution.y * 0.5f, ReferenceResolution.x,
            ReferenceResolution.y};
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (Object* o = GetObject().Parent(); o != nullptr; o = o->Parent()) {
        if (auto* c = o->Get<Canvas>()) {
            root = c;
        }
    }
    return root;
}

void Canvas::UpdateLayout() {
    UILayout::Rebuild(GetObject());
}

Mat4 Canvas::ElementToCanvas(const Object& element) const {
    // Goes through world space, so the canvas object's own placement cancels out and only the
    // element's placement relative to it remains.
    return GetObject().WorldToLocal() * element.LocalToWorld();
}

const Camera* Canvas::PickCamera(const Camera* camera) const {
    return camera != nullptr ? camera : Camera::Main(GetWorld());
}

bool Canvas::LocalToScreen(const Object& element, const Vec3& local, const Camera* camera,
                           Vec2& screen) const {
    if (IsScreenSpace()) {
        Vec4 c = ElementToCanvas(element) * Vec4(local, 1.0f);
        Vec2 size = ScreenSize();
        float s = ScaleFactor();
        // Canvas y points up and pixel y down, hence the minus: on a 1920 x 1080 screen at scale
        // 1, (100, 50) lands at pixel (1060, 490).
        screen = {size.x * 0.5f + c.x * s, size.y * 0.5f - c.y * s};
        return true;
    }
    const Camera* cam = PickCamera(camera);
    if (cam == nullptr) {
        return false;
    }
    Vec3 p = cam->WorldToScreen(Vec3(element.LocalToWorld() * Vec4(local, 1.0f)));
    screen = {p.x, p.y};
    return true;
}

namespace {

// Where a ray (in some space) meets the z = 0 plane of the space that toLocal maps into.
bool HitPlane(const Mat4& toLocal, const Vec3& origin, const Vec3& direction, Vec2& local) {
    Vec3 o(toLocal * Vec4(origin, 1.0f));
    Vec3 d(toLocal * Vec4(direction, 0.0f));
    if (std::abs(d.z) < 1e-6f) {
        return false;
    }
    // t may be negative: the plane is met anywhere on the line, also behind the origin.
    float t = -o.z / d.z;
    Vec3 p = o + d * t;
    local = {p.x, p.y};
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

bool Canvas::ScreenToLocal(const Object& element, const Vec2& screen, const Camera* camera,
                           Vec2& local) const {
    if (IsScreenSpace()) {
        Vec2 size = ScreenSize();
        float s = ScaleFactor();
        // Undoes the mapping of LocalToScreen, then looks along z, so an element that is turned or
        // lies off the canvas plane is still met where it appears.
        Vec3 c{(screen.x - size.x * 0.5f) / s, (size.y * 0.5f - screen.y) / s, -1.0f};
        return HitPlane(glm::inverse(ElementToCanvas(element)), c, {0.0f, 0.0f, 1.0f}, local);
    }
    const Camera* cam = PickCamera(camera);
    if (cam == nullptr) {
        return false;
    }
    Ray ray = cam->ScreenPointToRay(screen);
    return HitPlane(element.WorldToLocal(), ray.Origin, ray.Direction, local);
}

// The pointer ray into UI exists as soon as there is UI to hit.
void Canvas::OnEnable() {
    GetWorld().Get<UIRaycaster>();
}

void Canvas::OnLateFrame() {
    if (RootCanvas() == this) {
        UpdateLayout();
    }
}

namespace {

// What one Submit shares across its whole walk. Mesh is a scratch buffer refilled for each
// graphic; screen size, scale and sort point are read once.
struct DrawState {
    Canvas* TheCanvas = nullptr;
    Renderer* TheRenderer = nullptr;
    UIMesh Mesh;
    Vec2 Screen{0.0f};
    float Scale = 1.0f;
    Vec3 SortPoint{0.0f};
    // Subtrees under a canvas that overrides sorting, drawn after everything else.
    struct Deferred {
        Object* Start;
        float Alpha;
        bool Clip;
        Vec4 ClipRect;
    };
    std::vector<Deferred> OnTop;
};

// Rectangles are x, y, width, height. {0, 0, 100, 100} with {50, 50, 100, 100} gives {50, 50, 50,
// 50}; where two do not overlap, the size becomes 0, not negative.
Vec4 Intersect(const Vec4& a, const Vec4& b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.z, b.x + b.z);
    float y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void SubmitGraphic(DrawState& state, Graphic& graphic, float alpha, bool clip, const Vec4& clipRect) {
    state.Mesh.Clear();
    graphic.BuildMesh(state.Mesh);
    if (state.Mesh.Vertices.empty()) {
        return;
    }
    Canvas& canvas = *state.TheCanvas;
    DrawItem item;
    item.ScreenSpace = canvas.IsScreenSpace();
    Mat4 m =
        item.ScreenSpace ? canvas.ElementToCanvas(graphic.GetObject()) : graphic.GetObject().LocalToWorld();
    item.Vertices.reserve(state.Mesh.Vertices.size());
    for (const UIVertex& v : state.Mesh.Vertices) {
        Vec3 p(m * Vec4(v.Position, 1.0f));
        if (item.ScreenSpace) {
            p = {state.Screen.x * 0.5f + p.x * state.Scale, state.Screen.y * 0.5f - p.y * state.Scale, 0.0f};
        }
        Color tint = v.Tint;
        tint.a *= alpha;
        item.Vertices.push_back({p, v.UV, tint});
    }
    item.Indices = std::move(state.Mesh.Indices);
    item.Texture = std::move(state.Mesh.MainTexture);
    item.Material = graphic.Material.Shared();
    // Layer and order come from the outermost canvas; those of a nested canvas do not count here.
    item.SortingLayer = canvas.SortingLayer;
    item.Order = canvas.SortingOrder;
    item.ObjectLayer = canvas.GetObject().Layer();
    // The clip rectangle is in screen pixels, so it applies only when the vertices are too.
    item.Clip = clip && item.ScreenSpace;
    item.ClipRect = clipRect;
    // One sort point for the whole canvas keeps its items in hierarchy order among themselves.
    item.HasSortPoint = true;
    item.SortPoint = state.SortPoint;
    state.TheRenderer->Submit(std::move(item));
    state.Mesh.Indices.clear();
}

void Walk(DrawState& state, Object& object, float alpha, bool clip, Vec4 clipRect, bool start = false) {
    if (!object.ActiveSelf()) {
        return;
    }
    // start is true for the root and for a queued subtree being drawn; without it such a subtree
    // would queue itself again without end.
    if (!start && Canvas::DrawsOnTop(object)) {
        // Queued before its own groups are applied, so the later walk multiplies their alpha in
        // just once.
        state.OnTop.push_back({&object, alpha, clip, clipRect});
        return;
    }
    for (CanvasGroup* group : object.GetAll<CanvasGroup>()) {
        if (group->IsEnabled()) {
            alpha = group->IgnoreParentGroups ? group->Alpha : alpha * group->Alpha;
        }
    }
    if (alpha <= 0.0f) {
        return; // nothing below can show
    }
    for (Graphic* graphic : object.GetAll<Graphic>()) {
        if (graphic->IsEnabled()) {
            SubmitGraphic(state, *graphic, alpha, clip, clipRect);
        }
    }
    // Comes after the object's own graphics, so the new clip holds for its children alone;
    // siblings keep the old one.
    if (auto* scroll = object.Get<ScrollView>();
        scroll != nullptr && scroll->IsEnabled() && scroll->ClipContent) {
        Vec4 viewport;
        if (scroll->ViewportScreenRect(viewport)) {
            clipRect = clip ? Intersect(clipRect, viewport) : viewport;
            clip = true;
        }
    }
    for (const auto& child : object.Children()) {
        Walk(state, *child, alpha, clip, clipRect);
    }
}

} // namespace

void Canvas::Submit(Renderer& renderer) {
    if (RootCanvas() != this) {
        return;
    }
    UpdateLayout();
    DrawState state;
    state.TheCanvas = this;
    state.TheRenderer = &renderer;
    state.Screen = ScreenSize();
    state.Scale = ScaleFactor();
    state.SortPoint = GetObject().Position();
    Walk(state, GetObject(), 1.0f, false, Vec4(0.0f), true);
    // Walking one may find more below it; they go after it.
    for (std::size_t i = 0; i < state.OnTop.size(); ++i) {
        // A copy, and a loop by index: the walk may append to OnTop, and growth would invalidate
        // references and iterators.
        DrawState::Deferred d = state.OnTop[i];
        Walk(state, *d.Start, d.Alpha, d.Clip, d.ClipRect, true);
    }
}

bool Canvas::DrawsOnTop(const Object& object) {
    const auto* canvas = object.Get<Canvas>();
    // An object without a parent has no outer canvas to lie on top of.
    return canvas != nullptr && canvas->IsEnabled() && canvas->OverrideSorting && object.Parent() != nullptr;
}

} // namespace pw
