/*
 * Drives the ragdoll through its helper while a limb overlaps the trigger, and decides by a
 * delayed check when the body has passed. _stillCollide links the callbacks: a stay sets it, an
 * exit clears it and CheckForCollide reads it after the delay.
 */
#include "game/pointer/FlyThroughWall.h"

#include "game/pointer/RagdollHelper.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"

namespace pw::game {

PW_COMPONENT(FlyThroughWall, Component)

namespace {
constexpr float PassedSpeedFactor = 1.0f / 3.0f;
constexpr float LeaveCheckDelay = 0.1f;
} // namespace

void FlyThroughWall::Describe(TypeBuilder<FlyThroughWall>& t) {
    t.Field("RagdollRoot", &FlyThroughWall::RagdollRoot)
        .Field("PushOutsideForce", &FlyThroughWall::PushOutsideForce);
    t.Method("CheckForCollide", &FlyThroughWall::CheckForCollide);
}

void FlyThroughWall::OnFirstFrame() {
    _ragdollHelper = Ref<RagdollHelper>(GetWorld().FindFirst<RagdollHelper>());
    if (!_ragdollHelper) {
        Log::Error("FlyThroughWall on '" + GetObject().Path() + "': no RagdollHelper in the scene");
    }
}

void FlyThroughWall::OnTriggerStay(Collider2D& other) {
    if (!other.GetObject().CompareTag("Ragdoll")) {
        return;
    }
    // Once the wall is passed, a force of (9, 0) becomes (3, 0).
    Vec2 v = _isHit ? PushOutsideForce * PassedSpeedFactor : PushOutsideForce;
    if (RagdollHelper* helper = _ragdollHelper.Get()) {
        helper->MoveBody(v);
    }
    _stillCollide = true;
}

void FlyThroughWall::OnTriggerExit(Collider2D& other) {
    if (_isHit || !other.GetObject().CompareTag("Ragdoll")) {
        return;
    }
    // Other limbs may still be inside; a stay callback from one of them during the delay sets the
    // flag again, and the pending check then leaves the wall unpassed.
    _stillCollide = false;
    CallLater("CheckForCollide", LeaveCheckDelay);
}

void FlyThroughWall::CheckForCollide() {
    if (!_stillCollide) {
        _isHit = true;
    }
}

} // namespace pw::game
