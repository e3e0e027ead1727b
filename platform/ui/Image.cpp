/*
 * Turns a sprite or a plain colour into a whole quad, a cropped quad or a fan of triangles.
 * BuildMesh first settles the drawn rectangle through DrawnRect and the texture coordinates of its
 * edges; partial fills then interpolate between those, so a fill uncovers the picture instead of
 * squeezing it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace pw {

PW_COMPONENT(Image, Graphic)

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("Sprite", &Image::Sprite);
    t.Field("Type", &Image::Type);
    t.Field("FillMethod", &Image::FillMethod);
    t.Field("FillOrigin", &Image::FillOrigin);
    t.Field("FillAmount", &Image::FillAmount);
    t.Field("FillClockwise", &Image::FillClockwise);
    t.Field("PreserveAspect", &Image::PreserveAspect);
    t.Method("SetFillAmount", &Image::SetFillAmount);
}

RectArea Image::DrawnRect() const {
    RectArea r = GetRect();
    if (!PreserveAspect || !Sprite || r.Width <= 0.0f || r.Height <= 0.0f) {
        return r;
    }
    Vec4 px = Sprite->PixelRect();
    if (px.z <= 0.0f || px.w <= 0.0f) {
        return r;
    }
    Vec2 pivot = Rect() != nullptr ? Rect()->Pivot() : Vec2(0.5f);
    // Height over width, compared with the same ratio of the rectangle. A 100 x 200 sprite in a
    // 300 x 300 rectangle has 2 against 1, so it takes the full height, is 150 wide and, at pivot
    // 0.5, leaves 75 free on each side.
    float s = px.w / px.z;
    float rectAspect = r.Height / r.Width;
    if (s > rectAspect) {
        float w = r.Height / s;
        return {r.X + (r.Width - w) * pivot.x, r.Y, w, r.Height};
    }
    float h = r.Width * s;
    return {r.X, r.Y + (r.Height - h) * pivot.y, r.Width, h};
}

namespace {

// The point where a ray from the centre at angle a (radians, 0 = +x, counter-clockwise) leaves
// the rectangle.
Vec2 EdgePoint(const RectArea& r, float a) {
    Vec2 c = r.Center();
    Vec2 d{std::cos(a), std::sin(a)};
    // A ray with almost no x does not reach the left or right side first; the huge value leaves
    // the choice to ty and avoids dividing by zero.
    float tx = std::abs(d.x) > 1e-6f ? (r.Width * 0.5f) / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? (r.Height * 0.5f) / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

} // namespace

void Image::BuildMesh(UIMesh& mesh) {
    RectArea r = DrawnRect();
    // The lower edge's v comes first, as AddQuad expects, and v grows downwards: 1 at the bottom,
    // 0 at the top.
    Vec4 uv{0.0f, 1.0f, 1.0f, 0.0f};
    if (Sprite) {
        mesh.MainTexture = Sprite->GetTexture();
        Vec4 s = Sprite->UVRect();
        uv = {s.x, s.w, s.z, s.y};
    }
    if (Type == ImageType::Simple || FillAmount >= 1.0f) {
        mesh.AddQuad(r.X, r.Y, r.X + r.Width, r.Y + r.Height, uv, Color);
        return;
    }
    float fill = Clamp01(FillAmount);
    if (fill <= 0.0f) {
        return;
    }
    auto uvAt = [&](Vec2 p) {
        float fx = r.Width > 0.0f ? (p.x - r.X) / r.Width : 0.0f;
        float fy = r.Height > 0.0f ? (p.y - r.Y) / r.Height : 0.0f;
        return Vec2(Lerp(uv.x, uv.z, fx), Lerp(uv.y, uv.w, fy));
    };
    if (FillMethod == pw::FillMethod::Horizontal || FillMethod == pw::FillMethod::Vertical) {
        float x0 = r.X;
        float y0 = r.Y;
        float x1 = r.X + r.Width;
        float y1 = r.Y + r.Height;
        bool horizontal = FillMethod == pw::FillMethod::Horizontal;
        // Any FillOrigin other than 1 counts as left or bottom here. With width 200 and fill 0.25
        // from the left, the quad covers the first 50 units and a quarter of the u range.
        if (horizontal && FillOrigin == 1) {
            x0 = x1 - r.Width * fill;
        } else if (horizontal) {
            x1 = x0 + r.Width * fill;
        } else if (FillOrigin == 1) {
            y0 = y1 - r.Height * fill;
        } else {
            y1 = y0 + r.Height * fill;
        }
        Vec2 a = uvAt({x0, y0});
        Vec2 b = uvAt({x1, y1});
        mesh.AddQuad(x0, y0, x1, y1, {a.x, a.y, b.x, b.y}, Color);
        return;
    }
    // Radial: a fan from the centre out to the rectangle's edge in 5-degree steps.
    static constexpr float starts[4] = {-Pi / 2, 0.0f, Pi / 2, Pi};
    float start = starts[std::clamp(FillOrigin, 0, 3)];
    float sweep = 2.0f * Pi * fill * (FillClockwise ? -1.0f : 1.0f);
    std::vector<float> angles;
    // Rounded up so that no step exceeds 5 degrees: fill 0.3 sweeps 108 degrees, so 21.6 steps
    // become 22, with 23 edge points.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (Pi / 36))));
    for (int i = 0; i <= steps; ++i) {
        angles.push_back(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
    }
    Vec2 c = r.Center();
    auto base = static_cast<std::uint32_t>(mesh.Vertices.size());
    mesh.Vertices.push_back({Vec3(c, 0.0f), uvAt(c), Color});
    for (float a : angles) {
        Vec2 p = EdgePoint(r, a);
        mesh.Vertices.push_back({Vec3(p, 0.0f), uvAt(p), Color});
    }
    // Each triangle joins the centre at base to two neighbouring edge points, so there is one
    // triangle fewer than there are angles.
    for (std::uint32_t i = 1; i < angles.size(); ++i) {
        mesh.Indices.insert(mesh.Indices.end(), {base, base + i, base + i + 1});
    }
}

Vec2 Image::PreferredSize(float) {
    if (!Sprite) {
        return Vec2(0.0f);
    }
    Vec4 px = Sprite->PixelRect();
    return {px.z, px.w};
}

} // namespace pw
