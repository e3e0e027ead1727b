/*
 * Draws a ray when drawing is on, then casts it through the same physics service and returns the
 * hit.
 */
#include "platform/toolkit/DebugRayCast.h"

#include <cmath>

namespace pw::toolkit {

RayHit2D DebugRayCast(World& world, Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask,
                      Color tint) {
    auto& physics = world.Get<Physics2D>();
#ifdef PW_DEVELOPMENT_BUILD
    constexpr bool drawn = true;
#else
    const bool drawn = world.Options().Development;
#endif
    if (drawn) {
        // Only the drawn copy is shortened: a direction of (1, 0) times infinity would give NaN in
        // y.
        float length = std::isinf(distance) ? 100.0f : distance;
        physics.DrawRay(origin, direction * length, tint);
    }
    return physics.RayCast(origin, direction, distance, layerMask);
}

} // namespace pw::toolkit
