#pragma once

#include "platform/core/Math.h"
#include "platform/core/World.h"

#include <vector>

namespace pw {

// One line in world units, drawn over the scene for one frame.
struct DebugLine {
    Vec2 From{0.0f};
    Vec2 To{0.0f};
    pw::Color Tint = pw::Color::White();
};

// The overlay that packages below drawing (physics rays, ...) push their debug lines into, so that
// they need not know the renderer and the renderer need not know them. The renderer draws this
// frame's lines over everything in development builds; they are dropped at the end of each frame.
class DebugLines : public Service {
public:
    // After drawing, which shows the frame's lines: they are cleared at its end.
    static constexpr int ServicePriority = 520;
    explicit DebugLines(World&) {}

    void Add(Vec2 from, Vec2 to, pw::Color tint = pw::Color::White()) { _lines.push_back({from, to, tint}); }
    const std::vector<DebugLine>& Lines() const { return _lines; }

    void OnEndFrame() override { _lines.clear(); }

private:
    std::vector<DebugLine> _lines;
};

} // namespace pw
