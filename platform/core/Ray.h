#pragma once

#include "platform/core/Math.h"

namespace pw {

// A half-line in world space, as a camera casts through a screen point.
struct Ray {
    Vec3 Origin{0.0f};
    Vec3 Direction{0.0f, 0.0f, 1.0f}; // need not be unit length
    Vec3 PointAt(float t) const { return Origin + Direction * t; }
};

} // namespace pw
