/*
 * Records where the object has been and turns those points into a ribbon of triangles. OnLateFrame
 * drops expired points and adds new ones; Submit works on a copy, so drawing leaves the stored
 * trail unchanged.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace pw {

PW_COMPONENT(TrailRenderer, MaterialRenderer)

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& t) {
    t.Field("Time", &TrailRenderer::Time);
    t.Field("StartWidth", &TrailRenderer::StartWidth);
    t.Field("EndWidth", &TrailRenderer::EndWidth);
    t.Field("StartColor", &TrailRenderer::StartColor);
    t.Field("EndColor", &TrailRenderer::EndColor);
    t.Field("MinVertexDistance", &TrailRenderer::MinVertexDistance);
    t.Field("Emitting", &TrailRenderer::Emitting);
    t.Method("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::OnEnable() {
    // Without this, a trail enabled again elsewhere could be joined to its old points.
    _points.clear();
}

void TrailRenderer::OnLateFrame() {
    double now = GetWorld().GetTime().GameTime;
    // Points are added in time order, so the oldest is in front and the loop can stop at the first
    // one still alive. This runs before the Emitting test so that a stopped trail still fades out.
    while (!_points.empty() && now - _points.front().Born > Time) {
        _points.pop_front();
    }
    if (!Emitting) {
        return;
    }
    Vec3 p = GetObject().Position();
    if (_points.empty() || glm::length(p - _points.back().Position) >= MinVertexDistance) {
        _points.push_back({p, now});
    }
}

void TrailRenderer::Submit(Renderer& renderer) {
    std::vector<Point> points(_points.begin(), _points.end());
    if (Emitting) {
        // Joins the ribbon to the object, which may have moved less than MinVertexDistance since
        // the last stored point.
        points.push_back({GetObject().Position(), GetWorld().GetTime().GameTime});
    }
    if (points.size() < 2 || Time <= 0.0f) {
        return;
    }
    double now = GetWorld().GetTime().GameTime;
    DrawItem item;
    PrepareItem(item);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Inner points take their direction from both neighbours; an end point stands in for its
        // missing neighbour.
        Vec3 a = points[i > 0 ? i - 1 : i].Position;
        Vec3 b = points[i + 1 < points.size() ? i + 1 : i].Position;
        Vec2 dir(b.x - a.x, b.y - a.y);
        float len = glm::length(dir);
        Vec2 side = len > 0.0f ? Vec2(-dir.y, dir.x) / len : Vec2(0.0f, 1.0f);
        float age = Clamp01(static_cast<float>((now - points[i].Born) / Time));
        // Half the width goes to each side: 0.2 narrowing to 0 is 0.1 at half age, an offset of
        // 0.05.
        float width = Lerp(StartWidth, EndWidth, age) * 0.5f;
        pw::Color c = pw::Color::Lerp(StartColor, EndColor, age);
        Vec3 offset(side * width, 0.0f);
        float u = static_cast<float>(i) / static_cast<float>(points.size() - 1);
        item.Vertices.push_back({points[i].Position + offset, {u, 0.0f}, c});
        item.Vertices.push_back({points[i].Position - offset, {u, 1.0f}, c});
    }
    for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
        std::uint32_t a = i * 2;
        // Each point owns two vertices, so the first segment is triangles 0, 1, 3 and 0, 3, 2.
        item.Indices.insert(item.Indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    item.HasSortPoint = true;
    item.SortPoint = GetObject().Position();
    renderer.Submit(std::move(item));
}

} // namespace pw
