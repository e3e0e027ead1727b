#pragma once

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace pw::toolkit {

// An axis-aligned box in world units, by its centre and half sizes.
struct BoxBounds {
    Vec3 Center{0.0f};
    Vec3 Extents{0.0f};

    static void Describe(RecordBuilder<BoxBounds>& r) {
        r.Field("Center", &BoxBounds::Center).Field("Extents", &BoxBounds::Extents);
    }

    Vec3 Min() const { return Center - Extents; }
    Vec3 Max() const { return Center + Extents; }
    Vec3 Size() const { return Extents * 2.0f; }
    // Grows the half sizes by amount on every axis.
    void Expand(float amount) { Extents += Vec3(amount); }
    // Boxes that only touch count as intersecting.
    bool Intersects(const BoxBounds& other) const {
        Vec3 a0 = Min(), a1 = Max(), b0 = other.Min(), b1 = other.Max();
        return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
    }
};

} // namespace pw::toolkit
