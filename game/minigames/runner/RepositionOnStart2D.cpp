/*
 * Snaps an object to the ground above it whenever it is enabled, so a pooled piece is placed
 * afresh on each use. Without a hit it stays where it was.
 */
#include "game/minigames/runner/RepositionOnStart2D.h"

#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/toolkit/DebugRayCast.h"

namespace pw::game {

PW_COMPONENT(RepositionOnStart2D, Component)

void RepositionOnStart2D::Describe(TypeBuilder<RepositionOnStart2D>& t) {
    t.Field("PositionOffset", &RepositionOnStart2D::PositionOffset);
}

void RepositionOnStart2D::OnEnable() {
    int layer = GetWorld().Project().LayerOf("Ground");
    // A negative index cannot be shifted into the layer mask below.
    if (layer < 0) {
        return;
    }
    Vec3 p = GetObject().Position();
    RayHit2D hit = toolkit::DebugRayCast(GetWorld(), Vec2(p), Vec2(0.0f, 1.0f), RaycastLength, 1u << layer,
                                         Color{0.5f, 0.5f, 0.5f, 1.0f});
    if (hit) {
        GetObject().SetPosition(hit.Collider->GetObject().Position() + PositionOffset);
    }
}

} // namespace pw::game
