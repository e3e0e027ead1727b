#pragma once

#include "platform/core/Math.h"

namespace pw {

// One corner of drawn geometry: position (world units, or pixels for screen items), texture
// coordinate (v = 0 at the top of the picture) and tint.
struct Vertex2D {
    Vec3 Position{0.0f};
    Vec2 UV{0.0f};
    Color Tint = Color::White();
};

} // namespace pw
