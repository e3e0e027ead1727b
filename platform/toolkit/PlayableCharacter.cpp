/*
 * Gives a runner character its shared per-frame steps and control of its body. Initialize must run
 * first: it looks up the body and animator and records the start position, and until then the
 * calls that need those components do nothing. The ground measurement and the death test both work
 * from the box that ObjectBounds gives, and Grounded carries the result of the measurement to the
 * animator.
 */
#include "platform/toolkit/PlayableCharacter.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/toolkit/ObjectBounds.h"
#include "platform/toolkit/RunLevel.h"

namespace pw::toolkit {

PW_COMPONENT(PlayableCharacter, Component)

void PlayableCharacter::Describe(TypeBuilder<PlayableCharacter>& t) {
    t.Field("ResetPositionSpeed", &PlayableCharacter::ResetPositionSpeed)
        .Field("GroundLayer", &PlayableCharacter::GroundLayer)
        .Field("GroundDistanceTolerance", &PlayableCharacter::GroundDistanceTolerance);
    t.Method("MainActionStart", &PlayableCharacter::MainActionStart)
        .Method("MainActionEnd", &PlayableCharacter::MainActionEnd)
        .Method("Die", &PlayableCharacter::Die);
}

void PlayableCharacter::Initialize() {
    _body = Ref<Rigidbody2D>(Get<Rigidbody2D>());
    _animator = Ref<Animator>(Get<Animator>());
    _initialPosition = GetObject().Position();
}

void PlayableCharacter::Die() {
    GetObject().SetActive(false);
}

void PlayableCharacter::MakeKinematic() {
    if (Rigidbody2D* body = _body.Get()) {
        body->BodyType = RigidbodyType::Kinematic;
        // A kinematic body still moves at its velocity, so without this it would glide on.
        body->SetVelocity(Vec2(0.0f));
    }
}

void PlayableCharacter::MakeDynamic() {
    if (Rigidbody2D* body = _body.Get()) {
        body->BodyType = RigidbodyType::Dynamic;
    }
}

Rigidbody2D* PlayableCharacter::Body() const {
    return _body.Get();
}

Animator* PlayableCharacter::CharacterAnimator() const {
    return _animator.Get();
}

void PlayableCharacter::SetAnimatorBool(const std::string& name, bool value) {
    if (Animator* animator = _animator.Get(); animator != nullptr && animator->HasParameter(name)) {
        animator->SetBool(name, value);
    }
}

void PlayableCharacter::UpdateAnimator() {
    SetAnimatorBool("Grounded", Grounded);
}

void PlayableCharacter::ResetPosition() {
    Rigidbody2D* body = _body.Get();
    if (!ShouldResetPosition || body == nullptr) {
        return;
    }
    // The speed shrinks with the gap: 2 units behind at factor 0.5 gives 1 unit per second, 1 unit
    // behind gives 0.5. The vertical speed is kept, so jumps and falls go on.
    float gap = _initialPosition.x - GetObject().Position().x;
    body->SetVelocity(Vec2(ResetPositionSpeed * gap, body->Velocity().y));
}

void PlayableCharacter::CheckDeathConditions() {
    RunLevel* level = RunLevel::Current();
    if (level != nullptr && level->CheckDeathCondition(ObjectBounds::Of(GetObject()))) {
        // Killing goes through the level rather than straight to Die; without a current level
        // nothing is tested.
        level->KillCharacter(*this);
    }
}

void PlayableCharacter::ComputeDistanceToTheGround() {
    auto& physics = GetWorld().Get<Physics2D>();
    int layer = GetWorld().Project().LayerOf(GroundLayer);
    // An unknown layer name counts as no ground, and a negative layer must not reach the shift
    // below.
    if (layer < 0) {
        DistanceToTheGround = -1.0f;
        Grounded = false;
        return;
    }
    BoxBounds bounds = ObjectBounds::Of(GetObject());
    Vec2 from(bounds.Center.x, bounds.Min().y);
    RayHit2D hit = physics.RayCast(from, Vec2(0.0f, -1.0f), Physics2D::Unlimited, 1u << layer);
    DistanceToTheGround = hit ? hit.Distance : -1.0f;
    // A miss must not count as grounded, whatever distance it carries; a gap of 0.2 against a
    // tolerance of 0.05 is airborne.
    Grounded = hit && hit.Distance <= GroundDistanceTolerance;
}

} // namespace pw::toolkit
