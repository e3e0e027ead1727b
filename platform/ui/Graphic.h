#pragma once

#include "platform/anim/ColorTarget.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIRect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pw {

struct UIVertex {
    Vec3 Position; // in the element's local space
    Vec2 UV;       // v = 0 at the top of the texture
    pw::Color Tint;
};

// The triangles of one graphic, in its local space, with the texture they sample.
struct UIMesh {
    std::vector<UIVertex> Vertices;
    std::vector<std::uint32_t> Indices;
    std::shared_ptr<Texture> MainTexture; // nullptr: plain colour

    // A quad from the lower-left corner (x0, y0) to (x1, y1), with uv = (u0, v0, u1, v1) for
    // the lower-left and upper-right corners.
    void AddQuad(float x0, float y0, float x1, float y1, const Vec4& uv, const pw::Color& tint);
    void AddQuad(const Vec3 corners[4], const Vec2 uvs[4], const pw::Color& tint);
    void Clear();
};

// Base of the UI elements that draw: a colour, an optional material and whether pointer rays
// stop on it. The canvas asks each active, enabled graphic for its mesh when it draws.
class Graphic : public Component, public ColorTarget {
    PW_TYPE(Graphic)
public:
    // Tint multiplied into every vertex; default white.
    pw::Color Color = pw::Color::White();
    // Drawn through this material; none: the renderer's default sprite material.
    AssetRef<pw::Material> Material;
    // Pointer rays stop on this graphic (see UIRaycast); default true.
    bool RaycastTarget = true;

    static void Describe(TypeBuilder<Graphic>& t);

    void SetColor(const pw::Color& color) { Color = color; }
    void SetAlpha(float alpha) { Color.a = alpha; }
    void SetAnimatedColor(const pw::Color& color) override { Color = color; }

    UIRect* Rect() const { return GetObject().Get<UIRect>(); }
    RectArea GetRect() const;

    // Fills mesh with this graphic's triangles in local space (colour not yet multiplied by
    // the canvas groups above).
    virtual void BuildMesh(UIMesh& mesh) = 0;
    // Whether a local point hits the graphic; the rectangle by default.
    virtual bool HitsLocalPoint(const Vec2& local) const { return GetRect().Contains(local); }
};

} // namespace pw
