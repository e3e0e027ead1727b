#pragma once

#include "platform/core/Math.h"

#include <cstdint>

namespace pw {

// One corner of drawn geometry: position (world units, or pixels for screen items), texture
// coordinate (v = 0 at the top of the picture) and tint.
struct Vertex2D {
    Vec3 Position{0.0f};
    Vec2 UV{0.0f};
    Color Tint = Color::White();
};

// The six indices of a quad's two triangles (bottom-left, bottom-right, top-right, top-left)
// whose first corner is vertex first.
inline void WriteQuadIndices(std::uint32_t* out, std::uint32_t first) {
    out[0] = first;
    out[1] = first + 1;
    out[2] = first + 2;
    out[3] = first;
    out[4] = first + 2;
    out[5] = first + 3;
}

} // namespace pw
