/*
 * Gives graphics their rectangle and appends quads to a mesh as indexed triangles.
 */
#include "platform/ui/Graphic.h"

namespace pw {

PW_COMPONENT(Graphic, Component)

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("Color", &Graphic::Color);
    t.Field("Material", &Graphic::Material);
    t.Field("RaycastTarget", &Graphic::RaycastTarget);
    t.Method("SetColor", &Graphic::SetColor);
    t.Method("SetAlpha", &Graphic::SetAlpha);
}

// Empty when the object has no UIRect.
RectArea Graphic::GetRect() const {
    UIRect* rect = Rect();
    return rect == nullptr ? RectArea{} : rect->GetRect();
}

void UIMesh::AddQuad(float x0, float y0, float x1, float y1, const Vec4& uv, const pw::Color& tint) {
    const Vec3 corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    // uv.y is the v of the lower edge, uv.w of the upper one.
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
    AddQuad(corners, uvs, tint);
}

// Corners go round the quad in order, so that 0-1-2 and 0-2-3 share its diagonal. base shifts the
// indices past the vertices already there: a second quad uses 4-5-6 and 4-6-7.
void UIMesh::AddQuad(const Vec3 corners[4], const Vec2 uvs[4], const pw::Color& tint) {
    auto base = static_cast<std::uint32_t>(Vertices.size());
    for (int i = 0; i < 4; ++i) {
        Vertices.push_back({corners[i], uvs[i], tint});
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        Indices.push_back(base + i);
    }
}

// The texture goes too, or a graphic without one built into this mesh next would inherit it.
void UIMesh::Clear() {
    Vertices.clear();
    Indices.clear();
    MainTexture.reset();
}

} // namespace pw
