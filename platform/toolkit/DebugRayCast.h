#pragma once

#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"

namespace pw::toolkit {

// A 2D ray cast that also draws the ray (in development runs and builds), so designers see what
// the level's rays look for. An infinite distance is drawn 100 units long.
RayHit2D DebugRayCast(World& world, Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask,
                      Color tint);

} // namespace pw::toolkit
