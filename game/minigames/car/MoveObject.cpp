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
PW_COMPONENT(MoveCar, MoveObject)
PW_COMPONENT(MoveCollectable, MoveObject)

namespace {
// Downward traffic keeps to the left lanes, upward traffic to the right ones; hearts use the
// whole road.
constexpr Vec2 DownLanes{-7.3f, -3.5f};
constexpr Vec2 UpLanes{-1.4f, 2.7f};
constexpr Vec2 HeartLanes{-7.0f, 3.2f};
constexpr float LaneTweenSeconds = 0.01f;
// How hard a bumped car is knocked away: impulse and angular impulse.
constexpr float KnockImpulse = 6.0f;
constexpr float KnockSpin = 5.0f;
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
    SetupBounds();
    ResetObject();
}

void MoveObject::SetupBounds() {
    _moveBoundsX = _moveDirection == 1 ? DownLanes : UpLanes;
}

float MoveObject::NextLaneX() {
    return Random::Range(_moveBoundsX.x, _moveBoundsX.y);
}

void MoveObject::ResetObject() {
    if (IsActive) {
        GetObject().SetActive(true);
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
    co_await WaitSeconds(_respawnWaitTime + _startWaitTime + delay);
    if (!IsActive) {
        ResetObject();
        co_return;
    }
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

void MoveCar::SetupBounds() {
    if (GetObject().ChildCount() > 0) {
        tween::ShakePosition(*GetObject().Child(0), 10.0f, 0.035f, 9.0f, 90.0f, false, false).SetLoops(-1);
    }
    MoveObject::SetupBounds();
}

void MoveCar::OnContactEnter(const Contact& contact) {
    Object* other = contact.GetObject();
    if (_isHit || other == nullptr || !(other->CompareTag("Player") || other->CompareTag("Obstacle"))) {
        return;
    }
    Vec3 away3 = GetObject().Position() - other->Position();
    Vec2 away(away3.x, away3.y);
    float length = glm::length(away);
    Vec2 n = length > 0.0f ? away / length : Vec2(0.0f);
    if (Rigidbody2D* body = _rigidBody.Get()) {
        body->AddForce(n * KnockImpulse, ForceMode::Impulse);
        float sign = n.x > 0.0f ? 1.0f : (n.x < 0.0f ? -1.0f : 0.0f);
        body->AddTorque(sign * KnockSpin, ForceMode::Impulse);
    }
    _isHit = true;
}

void MoveCollectable::Describe(TypeBuilder<MoveCollectable>& t) {
    t.Field("KeepAwayFrom", &MoveCollectable::KeepAwayFrom)
        .Field("KeepAwayDistance", &MoveCollectable::KeepAwayDistance);
    t.Method("PickedUp", &MoveCollectable::PickedUp);
}

float MoveCollectable::NextLaneX() {
    const Object* away = KeepAwayFrom.Get();
    const float low = _moveBoundsX.x;
    const float high = _moveBoundsX.y;
    if (away == nullptr || !(KeepAwayDistance > 0.0f)) {
        return MoveObject::NextLaneX();
    }
    // The kept-away object's x in the space the lane x is measured in (the parent's; no rotation).
    float x = away->Position().x;
    if (const Object* parent = GetObject().Parent()) {
        const float scale = parent->WorldScale().x;
        x = (x - parent->Position().x) / (std::fabs(scale) > 1e-6f ? scale : 1.0f);
    }
    const float left = std::max(0.0f, std::min(high, x - KeepAwayDistance) - low);
    const float right = std::max(0.0f, high - std::max(low, x + KeepAwayDistance));
    if (left + right <= 0.0f) {
        return MoveObject::NextLaneX(); // no room off the lane: anywhere
    }
    // One draw over both sides, so a run takes as many draws from the seeded source as before.
    const float r = Random::Range(0.0f, left + right);
    return r < left ? low + r : std::max(low, x + KeepAwayDistance) + (r - left);
}

void MoveCollectable::SetupBounds() {
    _moveBoundsX = HeartLanes;
}

void MoveCollectable::PickedUp() {
    ResetObject();
}

} // namespace pw::game
