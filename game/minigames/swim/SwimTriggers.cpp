/*
 * Trigger zones and a floor snap for the swim level. The zones react only to colliders tagged
 * "Player": the force field acts for as long as the swimmer stays, while the event and zoom zones
 * fire on entry and then disable themselves. The floor snap takes no trigger; it measures its foot
 * once on the first frame and from then on repositions the object at each spawn of its pooled
 * object.
 */
#include "game/minigames/swim/SwimTriggers.h"

#include "game/minigames/runner/CameraBehavior.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/DebugRayCast.h"
#include "platform/toolkit/PoolableObject.h"

namespace pw::game {

PW_COMPONENT(SwimForceField, Component)
PW_COMPONENT(SwimGameEventTrigger, Component)
PW_COMPONENT(SwimGameZoomTrigger, Component)
PW_COMPONENT(UnderwaterBottomSnap, Component)

namespace {
bool IsSwimmer(Collider2D& other) {
    return other.GetObject().CompareTag("Player");
}
} // namespace

void SwimForceField::Describe(TypeBuilder<SwimForceField>& t) {
    t.Field("ForceVector", &SwimForceField::ForceVector);
}

void SwimForceField::OnTriggerEnter(Collider2D& other) {
    // The body is looked up on entry and then kept, so OnTriggerStay need not search on each step.
    // As long as the Ref is empty, the next entry tries again.
    if (IsSwimmer(other) && !_rb) {
        _rb = Ref<Rigidbody2D>(other.AttachedBody());
    }
}

void SwimForceField::OnTriggerStay(Collider2D& other) {
    if (!IsSwimmer(other)) {
        return;
    }
    if (Rigidbody2D* body = _rb.Get()) {
        body->AddForce(ForceVector);
    }
}

void SwimGameEventTrigger::Describe(TypeBuilder<SwimGameEventTrigger>& t) {
    t.Field("TriggerEvent", &SwimGameEventTrigger::TriggerEvent);
}

void SwimGameEventTrigger::OnTriggerEnter(Collider2D& other) {
    if (!IsSwimmer(other)) {
        return;
    }
    TriggerEvent.Raise();
    // Disabling the component is what limits the event to one entry.
    SetEnabled(false);
}

void SwimGameZoomTrigger::Describe(TypeBuilder<SwimGameZoomTrigger>& t) {
    t.Field("_zoomLevel", &SwimGameZoomTrigger::_zoomLevel)
        .Field("_zoomDuration", &SwimGameZoomTrigger::_zoomDuration);
}

void SwimGameZoomTrigger::OnFirstFrame() {
    // The camera is looked up once; a main camera chosen later is not followed.
    Camera* main = Camera::Main(GetWorld());
    if (main != nullptr) {
        _mainCam = Ref<CameraBehavior>(main->GetObject().Get<CameraBehavior>());
    }
    if (!_mainCam) {
        Log::Error("SwimGameZoomTrigger on '" + GetObject().Path() +
                   "': the main camera has no CameraBehavior; the zone does not zoom");
    }
}

void SwimGameZoomTrigger::OnTriggerEnter(Collider2D& other) {
    if (!IsSwimmer(other)) {
        return;
    }
    if (CameraBehavior* cam = _mainCam.Get()) {
        cam->ZoomCamera(_zoomLevel, _zoomDuration);
    }
    // The zone is used up even when there was no CameraBehavior to zoom.
    SetEnabled(false);
}

void UnderwaterBottomSnap::Describe(TypeBuilder<UnderwaterBottomSnap>& t) {
    t.Field("_randomYOffset", &UnderwaterBottomSnap::_randomYOffset)
        .Field("_layerHitMask", &UnderwaterBottomSnap::_layerHitMask);
    t.Method("Snap", &UnderwaterBottomSnap::Snap);
}

void UnderwaterBottomSnap::OnFirstFrame() {
    Object& self = GetObject();
    if (Object* foot = self.Child(0)) {
        Vec3 local = foot->LocalPosition();
        // The foot's offset from the object's origin, scaled to world size. Without a child it
        // stays (0, 0), and the object's own origin is put on the floor.
        _snapPosition = Vec2(local.x, local.y) * self.LocalScale().y;
    } else {
        Log::Error("UnderwaterBottomSnap on '" + self.Path() + "': the object has no child marking its foot");
    }
    // Drawn once, so an object keeps the same offset through all its later spawns. Adding to y
    // lowers the object, because Snap subtracts this value.
    _snapPosition.y += Random::Range(0.0f, _randomYOffset);
    // The listener is added only after this, so the first placement needs its own call; later
    // spawns come through the listener.
    Snap();
    if (auto* poolable = Get<toolkit::PoolableObject>()) {
        _poolable = Ref<Component>(poolable);
        _listener = poolable->AddSpawnCompleteListener([this] { Snap(); });
    }
}

void UnderwaterBottomSnap::OnDestroy() {
    // The listener captures this and must not outlive the component. The cast holds because
    // _poolable is only ever filled from a PoolableObject; it is null when there was none or it is
    // already gone.
    if (auto* poolable = static_cast<toolkit::PoolableObject*>(_poolable.Get())) {
        poolable->RemoveSpawnCompleteListener(_listener);
    }
}

void UnderwaterBottomSnap::Snap() {
    int layer = GetWorld().Project().LayerOf(_layerHitMask);
    // An unknown layer name must stop here, since the shift below needs a layer of 0 or more.
    if (layer < 0) {
        return;
    }
    Vec3 p = GetObject().Position();
    // The ray starts at the object's own position and goes straight down, so the object has to be
    // above the floor; with no hit it stays where it is.
    RayHit2D hit = toolkit::DebugRayCast(GetWorld(), Vec2(p), Vec2(0.0f, -1.0f), Physics2D::Unlimited,
                                         1u << layer, Color{0.2f, 0.6f, 1.0f, 1.0f});
    if (hit && hit.Collider->GetObject().Layer() == layer) {
        // With the foot at y = -1.5 and a scale of 2 the offset is -3, so a floor at -10 puts the
        // object at -7; a random 0.5 makes that -7.5. The z position becomes 0.
        GetObject().SetPosition(Vec3(hit.Point - _snapPosition, 0.0f));
    }
}

} // namespace pw::game
