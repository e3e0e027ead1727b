/*
 * Catches the ragdoll and carries it to a new place in two stages. InitSpawn takes the root limb,
 * the capped velocity and the target position while the body is still in flight, switches the
 * scene objects over and schedules SpawnRagdoll, which works from those stored values. A routine
 * started alongside arms the fail-safe after a fixed delay, and FailSafeDropSpawn starts the same
 * routine again after putting the body back.
 */
#include "game/pointer/DropZone.h"

#include "game/pointer/GO_Extensions.h"
#include "game/pointer/RagdollFailSafe.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"

#include <glm/geometric.hpp>

namespace pw::game {

PW_COMPONENT(DropZone, Component)

namespace {
// Units per second: a faster body reappears at this speed.
constexpr float MaxStoredSpeed = 20.0f;
// An impulse changes velocity by impulse divided by mass, so a free root limb of mass 10 would
// regain exactly the stored velocity; a lighter one gets more.
constexpr float SpawnImpulseFactor = 10.0f;
constexpr float FailSafeDelay = 1.5f;
// The depth at which the fail-safe puts the ragdoll back.
constexpr float DropPointDepth = 14.64f;

// Null means either no children or no body on child 0; InitSpawn reports both with one message.
Rigidbody2D* RootLimb(Object& ragdoll) {
    return ragdoll.ChildCount() > 0 ? ragdoll.Child(0)->Get<Rigidbody2D>() : nullptr;
}
} // namespace

void DropZone::Describe(TypeBuilder<DropZone>& t) {
    t.Field("RagdollDragger", &DropZone::RagdollDragger)
        .Field("SpawnLocation", &DropZone::SpawnLocation)
        .Field("Navigator", &DropZone::Navigator)
        .Field("RagdollMain", &DropZone::RagdollMain)
        .Field("DelaySpawnTime", &DropZone::DelaySpawnTime)
        .Field("SignifierManager", &DropZone::SignifierManager)
        .Field("NextSignifierManager", &DropZone::NextSignifierManager)
        .Field("FailSafeBitchOld", &DropZone::FailSafeBitchOld)
        .Field("FailSafeBitch", &DropZone::FailSafeBitch)
        .Field("FailSafeBitchDropPoint", &DropZone::FailSafeBitchDropPoint)
        .Field("SpawnXY", &DropZone::SpawnXY);
    t.Method("InitSpawn", &DropZone::InitSpawn)
        .Method("SpawnRagdoll", &DropZone::SpawnRagdoll)
        .Method("FailSafeDropSpawn", &DropZone::FailSafeDropSpawn);
}

void DropZone::OnTriggerEnter(Collider2D& other) {
    // InitSpawn sets _isHit, so the limbs that follow the first one are ignored. If it returns
    // early on a missing reference the flag stays false, and the next limb tries again.
    if (!_isHit && other.GetObject().CompareTag("Ragdoll")) {
        InitSpawn();
    }
}

void DropZone::InitSpawn() {
    Object* ragdoll = RagdollMain.Get();
    Rigidbody2D* root = ragdoll != nullptr ? RootLimb(*ragdoll) : nullptr;
    if (root == nullptr) {
        Log::Error("DropZone on '" + GetObject().Path() +
                   "': RagdollMain must be set and its first child must have a Rigidbody2D");
        return;
    }
    if (!SpawnLocation) {
        Log::Error("DropZone on '" + GetObject().Path() + "': SpawnLocation is not set");
        return;
    }
    _ragdollRoot = Ref<Rigidbody2D>(root);
    Vec2 velocity = root->Velocity();
    float speed = glm::length(velocity);
    // Scales the length and keeps the direction: (30, 40) has speed 50, the factor is 0.4 and the
    // result is (12, 16), speed 20. A body at rest takes the other branch, so nothing is divided
    // by zero.
    _storedVelocity = speed > MaxStoredSpeed ? velocity * (MaxStoredSpeed / speed) : velocity;
    Vec3 target = SpawnLocation->Position();
    Vec3 limb = root->GetObject().Position();
    // The shift is measured at the root limb but applied to the ragdoll object. With SpawnXY (1,
    // 0), target x 50, limb x 12 and ragdoll x 10, the new ragdoll x is 48, which puts a limb
    // still 2 units ahead at 50. Height and depth keep the values they had at the catch.
    _spawnPos =
        Vec3(SpawnXY.x * (target.x - limb.x), SpawnXY.y * (target.y - limb.y), 0.0f) + ragdoll->Position();

    if (game::Navigator* navigator = Navigator.Get()) {
        navigator->GoToNextFrame();
    } else {
        Log::Error("DropZone on '" + GetObject().Path() +
                   "': Navigator is not set, the story does not move on");
    }
    if (Object* current = SignifierManager.Get()) {
        current->SetActive(false);
    }
    if (Object* next = NextSignifierManager.Get()) {
        next->SetActive(true);
    }
    _isHit = true;
    if (Object* d = RagdollDragger.Get()) {
        d->SetActive(false);
    }
    CallLater("SpawnRagdoll", DelaySpawnTime);
    // Counts from the catch, not from the reappearance: with a DelaySpawnTime of 0.4 the fail-safe
    // is armed 1.1 s after the body is back. A delay above 1.5 would arm it before the move.
    StartRoutine(DelayedFailSafe());
    if (Object* old = FailSafeBitchOld.Get()) {
        old->SetActive(false);
    }
}

void DropZone::StopLimbs(Object& root) {
    for (const auto& child : root.Children()) {
        if (auto* body = child->Get<Rigidbody2D>()) {
            body->SetVelocity(Vec2(0.0f));
        }
    }
}

void DropZone::SpawnRagdoll() {
    Object* ragdoll = RagdollMain.Get();
    Rigidbody2D* root = _ragdollRoot.Get();
    if (ragdoll == nullptr || root == nullptr) {
        Log::Error("DropZone on '" + GetObject().Path() + "': no caught ragdoll to bring back");
        return;
    }
    // Clears the speed gained since the catch, so the impulse below starts from rest and does not
    // add to it.
    StopLimbs(*ragdoll);
    ragdoll->SetPosition(_spawnPos);
    root->AddForce(_storedVelocity * SpawnImpulseFactor, ForceMode::Impulse);
}

void DropZone::FailSafeDropSpawn() {
    Object* ragdoll = RagdollMain.Get();
    Object* drop = FailSafeBitchDropPoint.Get();
    if (ragdoll == nullptr || drop == nullptr) {
        Log::Error("DropZone on '" + GetObject().Path() +
                   "': RagdollMain and FailSafeBitchDropPoint must be set");
        return;
    }
    // Move the root to the middle of its limbs first, so the move places the body and not a
    // stale origin.
    GO_Extensions::CenterOnChildren(*ragdoll);
    // Without this the limbs would carry their old falling speed on from the drop point.
    StopLimbs(*ragdoll);
    Vec3 p = drop->Position();
    ragdoll->SetPosition(Vec3(p.x, p.y, DropPointDepth));
    StartRoutine(DelayedFailSafe());
}

Routine DropZone::DelayedFailSafe() {
    co_await WaitSeconds(FailSafeDelay);
    // Looked up after the wait, so no raw pointer is held across the suspension while the scene
    // may change.
    Object* watcher = FailSafeBitch.Get();
    RagdollFailSafe* failSafe = watcher != nullptr ? watcher->Get<RagdollFailSafe>() : nullptr;
    if (failSafe == nullptr) {
        Log::Error("DropZone on '" + GetObject().Path() + "': FailSafeBitch has no RagdollFailSafe");
        co_return;
    }
    failSafe->SetFlag();
}

} // namespace pw::game
