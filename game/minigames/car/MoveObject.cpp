/*
 * Sends an object along its lane again and again. ResetObject starts Respawn, which puts the
 * object at its edge, waits, then pushes it off with one impulse; OnFrame calls ResetObject once
 * it has passed the far edge. Clearing IsActive ends the cycle at the next reset or at a check
 * inside Respawn. Subclasses change the lanes through SetupBounds and NextLaneX.
 */
#include "game/minigames/car/MoveObject.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contact.h"
#include "platform/tween/TransformTweens.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace pw::game {

PW_COMPONENT(MoveObject, Component)

namespace {
// Downward traffic keeps to the left lanes, upward traffic to the right ones (hearts use the
// whole road: MoveCollectable).
constexpr Vec2 DownLanes{-7.3f, -3.5f};
constexpr Vec2 UpLanes{-1.4f, 2.7f};
constexpr float LaneTweenSeconds = 0.01f;
} // namespace

void MoveObject::Describe(TypeBuilder<MoveObject>& t) {
    t.Field("GameCamera", &MoveObject::GameCamera)
        .Field("_speed", &MoveObject::_speed)
        .Field("_startWaitTime", &MoveObject::_startWaitTime)
        .Field("_respawnWaitTime", &MoveObject::_respawnWaitTime)
        .Field("_moveDirection", &MoveObject::_moveDirection)
        .Field("IsActive", &MoveObject::IsActive);
    t.Method("ResetObject", &MoveObject::ResetObject);
}

void MoveObject::OnFirstFrame() {
    _rigidBody = Ref<Rigidbody2D>(GetObject().Get<Rigidbody2D>());
    _startRotation = GetObject().EulerAngles();
    _cachedStartDelay = _startWaitTime;
    _speedVector = Vec2(0.0f, -_speed * static_cast<float>(_moveDirection));
    _viewRect = Vec4(-8.0f, -8.0f, 8.0f, 8.0f);
    // Must come before ResetObject, whose Respawn draws the lane from these bounds.
    SetupBounds();
    ResetObject();
}

float MoveObject::NextLaneX() {
    return Random::Range(_moveBoundsX.x, _moveBoundsX.y);
}

void MoveObject::SetupBounds() {
    _moveBoundsX = _moveDirection == 1 ? DownLanes : UpLanes;
}

void MoveObject::ResetObject() {
    if (IsActive) {
        GetObject().SetActive(true);
        // Ends a Respawn still waiting from an earlier reset; otherwise both would push the body
        // and their impulses would add up.
        StopAllRoutines();
        StartRoutine(Respawn(0.0f));
    } else {
        GetObject().SetActive(false);
    }
}

void MoveObject::StopBody() {
    if (Rigidbody2D* body = _rigidBody.Get()) {
        body->SetVelocity(Vec2(0.0f));
        body->SetAngularVelocity(0.0f);
    } else if (!_reportedBody) {
        Log::Error("MoveObject on '" + GetObject().Path() + "': the object has no Rigidbody2D");
        _reportedBody = true;
    }
    GetObject().SetEulerAngles(_startRotation);
}

Routine MoveObject::Respawn(float delay) {
    _isHit = false;
    StopBody();
    Object& self = GetObject();
    Vec3 local = self.LocalPosition();
    self.SetLocalPosition(Vec3(local.x, _moveBoundsY * static_cast<float>(_moveDirection), local.z));
    tween::MoveLocalX(self, NextLaneX(), LaneTweenSeconds);
    co_await EndOfFrame();
    if (!IsActive) {
        ResetObject();
        co_return;
    }
    // The start delay is cleared only after this wait, so it counts for the first completed one.
    // With a start wait of 2 s and a respawn wait of 1 s, the object waits 3 s, then 1 s on later
    // rounds.
    co_await WaitSeconds(_respawnWaitTime + _startWaitTime + delay);
    if (!IsActive) {
        ResetObject();
        co_return;
    }
    // Removes any motion picked up while waiting, so the impulse starts from rest.
    StopBody();
    _startWaitTime = 0.0f;
    if (Rigidbody2D* body = _rigidBody.Get()) {
        body->AddForce(_speedVector, ForceMode::Impulse);
    }
}

void MoveObject::OnFrame() {
    Object& self = GetObject();
    if (_isHit) {
        Vec3 p = self.LocalPosition();
        // A knocked object can leave in any direction, so all four sides are tested here instead
        // of just the far edge.
        if (p.x < -8.0f || p.x > 8.0f || p.y < -8.0f || p.y > 8.0f) {
            _isHit = false;
            ResetObject();
        }
        return;
    }
    float y = self.Position().y;
    if ((_moveDirection == 1 && y < -_moveBoundsY) || (_moveDirection == -1 && y > _moveBoundsY)) {
        ResetObject();
    }
}

} // namespace pw::game
