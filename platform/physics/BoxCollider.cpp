/*
 * Tests a pointer ray against an oriented box; enabling registers the component with the world's
 * Physics2D and disabling removes it, while Intersect reads the object's current transform on each
 * call.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace pw {

PW_COMPONENT(BoxCollider, Component)

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Field("Size", &BoxCollider::Size).Field("Center", &BoxCollider::Center);
}

void BoxCollider::OnEnable() {
    _physics = &GetWorld().Get<Physics2D>();
    _physics->Add(*this);
}

void BoxCollider::OnDisable() {
    if (_physics != nullptr) {
        _physics->Remove(*this);
    }
}

bool BoxCollider::Intersect(const Ray& ray, float& distance) const {
    // Slab test in the object's space, where the box is axis-aligned; t is the same parameter
    // along the ray in both spaces.
    Mat4 toLocal = GetObject().WorldToLocal();
    Vec3 o = Vec3(toLocal * Vec4(ray.Origin, 1.0f));
    Vec3 d = Vec3(toLocal * Vec4(ray.Direction, 0.0f));
    Vec3 lo = Center - Size * 0.5f;
    Vec3 hi = Center + Size * 0.5f;
    // Starting at 0 rather than minus infinity ignores surfaces behind the origin and yields 0
    // from inside.
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab: dividing would blow up, so the origin must already lie between
        // the faces.
        if (std::abs(d[i]) < 1e-9f) {
            if (o[i] < lo[i] || o[i] > hi[i]) {
                return false;
            }
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i];
        float t2 = (hi[i] - o[i]) / d[i];
        // With a unit box, origin x = -2 and direction x = 1, this axis gives the range 1.5 to
        // 2.5.
        tMin = std::max(tMin, std::min(t1, t2));
        tMax = std::min(tMax, std::max(t1, t2));
        if (tMin > tMax) {
            return false;
        }
    }
    distance = tMin;
    return true;
}

} // namespace pw
