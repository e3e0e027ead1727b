/*
 * Rests an object's foot, child 0, on the floor found by a ray cast straight down. The first frame
 * measures the foot's offset, snaps once and registers a listener that snaps again on later pool
 * spawns. Destruction removes that listener.
 */
#include "game/minigames/swim/UnderwaterBottomSnap.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/toolkit/DebugRayCast.h"
#include "platform/toolkit/PoolableObject.h"

namespace pw::game {

PW_COMPONENT(UnderwaterBottomSnap, Component)

void UnderwaterBottomSnap::Describe(TypeBuilder<UnderwaterBottomSnap>& t) {
    t.Field("_randomYOffset", &UnderwaterBottomSnap::_randomYOffset)
        .Field("_layerHitMask", &UnderwaterBottomSnap::_layerHitMask);
    t.Method("Snap", &UnderwaterBottomSnap::Snap);
}

void UnderwaterBottomSnap::OnFirstFrame() {
    Object& self = GetObject();
    if (Object* foot = self.Child(0)) {
        Vec3 local = foot->LocalPosition();
        _snapPosition = Vec2(local.x, local.y) * self.LocalScale().y;
    } else {
        Log::Error("UnderwaterBottomSnap on '" + self.Path() + "': the object has no child marking its foot");
    }
    // Drawn once and kept for later spawns. Snap subtracts it: foot height -1 plus 0.25 gives
    // -0.75, so over a floor at -10 the object sits at -9.25, its foot at -10.25.
    _snapPosition.y += Random::Range(0.0f, _randomYOffset);
    Snap();
    if (auto* poolable = Get<toolkit::PoolableObject>()) {
        _poolable = Ref<Component>(poolable);
        _listener = poolable->AddSpawnCompleteListener([this] { Snap(); });
    }
}

void UnderwaterBottomSnap::OnDestroy() {
    // The listener captures a bare this pointer, so it must not outlive the component.
    if (auto* poolable = static_cast<toolkit::PoolableObject*>(_poolable.Get())) {
        poolable->RemoveSpawnCompleteListener(_listener);
    }
}

void UnderwaterBottomSnap::Snap() {
    int layer = GetWorld().Project().LayerOf(_layerHitMask);
    // A negative layer cannot be shifted into the ray's mask; the object stays put.
    if (layer < 0) {
        return;
    }
    Vec3 p = GetObject().Position();
    RayHit2D hit = toolkit::DebugRayCast(GetWorld(), Vec2(p), Vec2(0.0f, -1.0f), Physics2D::Unlimited,
                                         1u << layer, Color{0.2f, 0.6f, 1.0f, 1.0f});
    if (hit && hit.Collider->GetObject().Layer() == layer) {
        GetObject().SetPosition(Vec3(hit.Point - _snapPosition, 0.0f));
    }
}

} // namespace pw::game
