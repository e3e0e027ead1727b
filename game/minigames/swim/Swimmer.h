#pragma once

#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"

namespace pw::game {

// Whether a collider is the swimmer's: the swim game's zones react to it alone.
inline bool IsSwimmer(Collider2D& other) {
    return other.GetObject().CompareTag("Player");
}

} // namespace pw::game
