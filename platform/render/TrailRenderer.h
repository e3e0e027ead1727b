#pragma once

#include "platform/render/MaterialRenderer.h"

#include <deque>

namespace pw {

// A ribbon left behind its moving object: a point is kept each frame the object has moved at
// least MinVertexDistance, and each point lives Time seconds of game time while the ribbon
// narrows from StartWidth to EndWidth and fades from StartColor to EndColor along its age.
class TrailRenderer : public MaterialRenderer {
    PW_TYPE(TrailRenderer)
public:
    float Time = 0.5f;       // seconds a point lives
    float StartWidth = 0.2f; // world units, at the object
    float EndWidth = 0.0f;   // world units, at the oldest point
    pw::Color StartColor = pw::Color::White();
    pw::Color EndColor = pw::Color(1, 1, 1, 0);
    float MinVertexDistance = 0.05f; // world units
    bool Emitting = true;

    static void Describe(TypeBuilder<TrailRenderer>& t);

    // Removes every point.
    void Clear() { _points.clear(); }
    std::size_t PointCount() const { return _points.size(); }

    void OnEnable() override;
    void OnLateFrame() override;
    void Submit(Renderer& renderer) override;

private:
    struct Point {
        Vec3 Position;
        double Born;
    };
    std::deque<Point> _points;
};

} // namespace pw
