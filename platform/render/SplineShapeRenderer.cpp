/*
 * Draws a closed curve through control points as a filled shape with an optional outline. Outline
 * turns the points into a polygon, and Submit, Contains and GetBounds each start from it, so
 * drawing, hit tests and bounds follow the same curve. The polygon is worked out anew on each
 * call. Contains takes a local point, while Submit and GetBounds convert to world space.
 */
#include "platform/render/SplineShapeRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

#include <algorithm>

namespace pw {

PW_ASSET(ShapeProfile, Asset)
PW_COMPONENT(SplineShapeRenderer, MaterialRenderer)

void ShapeProfile::Describe(TypeBuilder<ShapeProfile>& t) {
    t.Field("Fill", &ShapeProfile::Fill);
    t.Field("FillTexture", &ShapeProfile::FillTexture);
    t.Field("TextureScale", &ShapeProfile::TextureScale);
    t.Field("Outline", &ShapeProfile::Outline);
    t.Field("OutlineWidth", &ShapeProfile::OutlineWidth);
}

void SplineShapeRenderer::Describe(TypeBuilder<SplineShapeRenderer>& t) {
    t.Field("Points", &SplineShapeRenderer::Points);
    t.Field("Profile", &SplineShapeRenderer::Profile);
    t.Field("Subdivisions", &SplineShapeRenderer::Subdivisions);
}

namespace {

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Positive when the points run anticlockwise with y up: the square (0,0), (1,0), (1,1), (0,1)
// gives 1.
float SignedArea(const std::vector<Vec2>& p) {
    float area = 0.0f;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i, ++i) {
        area += Cross(p[j], p[i]);
    }
    return area * 0.5f;
}

// Needs an anticlockwise triangle; a point on an edge counts as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = Cross(b - a, p - a);
    float d2 = Cross(c - b, p - b);
    float d3 = Cross(a - c, p - c);
    return d1 >= 0.0f && d2 >= 0.0f && d3 >= 0.0f;
}

} // namespace

// Cuts off one corner at a time as a triangle until three are left. A square 0, 1, 2, 3 gives (3,
// 0, 1) and then (1, 2, 3). The results index the polygon passed in, even when the working order
// is reversed.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<Vec2>& polygon) {
    std::vector<std::uint32_t> out;
    if (polygon.size() < 3) {
        return out;
    }
    std::vector<std::uint32_t> left(polygon.size());
    for (std::uint32_t i = 0; i < left.size(); ++i) {
        left[i] = i;
    }
    // The ear test and InTriangle both expect anticlockwise order.
    if (SignedArea(polygon) < 0.0f) {
        std::reverse(left.begin(), left.end());
    }
    // A polygon that crosses itself may have no ear left. The limit ends the loop then, and the
    // triangles found so far are returned.
    std::size_t guard = left.size() * left.size();
    std::size_t i = 0;
    while (left.size() > 3 && guard-- > 0) {
        std::size_t n = left.size();
        std::uint32_t a = left[(i + n - 1) % n];
        std::uint32_t b = left[i % n];
        std::uint32_t c = left[(i + 1) % n];
        // An ear is a corner that turns left and has no other remaining point in its triangle.
        bool ear = Cross(polygon[b] - polygon[a], polygon[c] - polygon[b]) > 0.0f;
        for (std::size_t k = 0; ear && k < n; ++k) {
            std::uint32_t q = left[k];
            if (q != a && q != b && q != c && InTriangle(polygon[q], polygon[a], polygon[b], polygon[c])) {
                ear = false;
            }
        }
        if (ear) {
            out.insert(out.end(), {a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % n));
        } else {
            ++i;
        }
    }
    if (left.size() == 3) {
        out.insert(out.end(), {left[0], left[1], left[2]});
    }
    return out;
}

// Samples a Catmull-Rom spline, which passes through the control points: at t = 0 the formula
// gives p1. t stops short of 1 because the next segment starts there, so 4 points with 8
// subdivisions give 32 points without repeats. Fewer than three points come back unchanged.
std::vector<Vec2> SplineShapeRenderer::Outline() const {
    std::vector<Vec2> out;
    std::size_t n = Points.size();
    if (n < 3) {
        return Points;
    }
    int steps = std::max(1, Subdivisions);
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 p0 = Points[(i + n - 1) % n];
        Vec2 p1 = Points[i];
        Vec2 p2 = Points[(i + 1) % n];
        Vec2 p3 = Points[(i + 2) % n];
        for (int s = 0; s < steps; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(steps);
            float t2 = t * t;
            float t3 = t2 * t;
            out.push_back(0.5f *
                          ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                           (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
        }
    }
    return out;
}

// Counts the edges crossed by a ray to the right; an odd number means inside. The first test
// passes only when the edge's ends differ in y, so the division is never by zero.
bool SplineShapeRenderer::Contains(Vec2 local) const {
    std::vector<Vec2> v = Outline();
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        if ((v[i].y > local.y) != (v[j].y > local.y) &&
            local.x < (v[j].x - v[i].x) * (local.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
            inside = !inside;
        }
    }
    return inside;
}

void SplineShapeRenderer::Submit(Renderer& renderer) {
    if (Points.size() < 3) {
        return;
    }
    const ShapeProfile* profile = Profile.Get();
    pw::Color fill = profile != nullptr ? profile->Fill : pw::Color::White();
    std::vector<Vec2> outline = Outline();
    Mat4 m = GetObject().LocalToWorld();
    auto world = [&](Vec2 p) { return Vec3(m * Vec4(p.x, p.y, 0.0f, 1.0f)); };
    float scale = profile != nullptr ? profile->TextureScale : 1.0f;

    DrawItem fillItem;
    PrepareItem(fillItem);
    if (profile != nullptr && profile->FillTexture) {
        fillItem.Texture = profile->FillTexture.Shared();
    }
    for (Vec2 p : outline) {
        // Texture coordinates come from the local position, so the picture stays fixed to the
        // shape as the object moves.
        fillItem.Vertices.push_back({world(p), Vec2(p.x, -p.y) * scale, fill});
    }
    fillItem.Indices = TriangulatePolygon(outline);
    fillItem.HasSortPoint = true;
    fillItem.SortPoint = GetObject().Position();
    if (!fillItem.Indices.empty()) {
        renderer.Submit(std::move(fillItem));
    }

    // Without a profile the shape is filled white and has no outline.
    if (profile == nullptr || profile->OutlineWidth <= 0.0f) {
        return;
    }
    // The outline as a band centred on the edge, mitred at each point.
    DrawItem line;
    PrepareItem(line);
    float half = profile->OutlineWidth * 0.5f;
    std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 prev = outline[(i + n - 1) % n];
        Vec2 cur = outline[i];
        Vec2 next = outline[(i + 1) % n];
        // The tiny offset keeps two equal neighbouring points from normalising a zero vector.
        Vec2 d0 = glm::normalize(cur - prev + Vec2(1e-6f, 0.0f));
        Vec2 d1 = glm::normalize(next - cur + Vec2(1e-6f, 0.0f));
        Vec2 n0(d0.y, -d0.x);
        Vec2 n1(d1.y, -d1.x);
        Vec2 miter = glm::normalize(n0 + n1 + Vec2(1e-6f, 0.0f));
        // The corner is lengthened so that the band keeps its width: a right angle has a dot of
        // 0.707, so half 0.025 becomes about 0.035. The floor of 0.25 limits sharp spikes to four
        // times half.
        float len = half / std::max(0.25f, glm::dot(miter, n1));
        line.Vertices.push_back({world(cur + miter * len), Vec2(0.0f), profile->Outline});
        line.Vertices.push_back({world(cur - miter * len), Vec2(0.0f), profile->Outline});
    }
    // Point i owns vertices 2i and 2i + 1. The modulo joins the last pair to the first, closing
    // the band.
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t a = i * 2;
        std::uint32_t b = static_cast<std::uint32_t>(((i + 1) % n) * 2);
        line.Indices.insert(line.Indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    line.Order = SortingOrder;
    line.HasSortPoint = true;
    line.SortPoint = GetObject().Position();
    renderer.Submit(std::move(line));
}

// Measures the sampled curve because it can bulge beyond its control points. Starting from the
// first point avoids wrongly including the origin.
MaterialRenderer::Bounds SplineShapeRenderer::GetBounds() const {
    std::vector<Vec2> outline = Outline();
    if (outline.empty()) {
        return MaterialRenderer::GetBounds();
    }
    Mat4 m = GetObject().LocalToWorld();
    Vec3 first(m * Vec4(outline[0], 0.0f, 1.0f));
    Bounds b{first, first};
    for (Vec2 p : outline) {
        Vec3 w(m * Vec4(p, 0.0f, 1.0f));
        b.Min = glm::min(b.Min, w);
        b.Max = glm::max(b.Max, w);
    }
    return b;
}

} // namespace pw
