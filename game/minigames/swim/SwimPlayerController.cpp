/*
 * Drives the swimmer's body from taps and physics steps. Taps set the velocity and raise a flag
 * that the next OnFrame passes to the animator and then clears; OnPhysicsStep damps the sinking in
 * between. Until GameStart, called directly or through the toolkit event of that name, the body
 * stays kinematic. Without a Rigidbody2D the taps still raise OnFlap, but no velocity is set.
 */
#include "game/minigames/swim/SwimPlayerController.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw::game {

PW_COMPONENT(SwimPlayerController, toolkit::PlayableCharacter)

void SwimPlayerController::Describe(TypeBuilder<SwimPlayerController>& t) {
    t.Field("FlapForce", &SwimPlayerController::FlapForce)
        .Field("CooldownBetweenFlaps", &SwimPlayerController::CooldownBetweenFlaps)
        .Field("AirParticles", &SwimPlayerController::AirParticles)
        .Field("GravityAdjuster", &SwimPlayerController::GravityAdjuster)
        .Field("OnFlap", &SwimPlayerController::OnFlap);
    t.Method("GameStart", &SwimPlayerController::GameStart).Method("Breathe", &SwimPlayerController::Breathe);
}

void SwimPlayerController::OnCreate() {
    Initialize();
    _rigidBody = Ref<Rigidbody2D>(Get<Rigidbody2D>());
    if (!_rigidBody) {
        Log::Error("SwimPlayerController on '" + GetObject().Path() + "': no Rigidbody2D on the same object");
    }
    MakeKinematic();
    if (ParticleSystem* air = AirParticles.Get()) {
        air->Play();
    }
    // Starts the air a second time after 1 s; unlike the direct Play above, Breathe also activates
    // the particle object.
    CallLater("Breathe", 1.0f);
}

void SwimPlayerController::Breathe() {
    if (ParticleSystem* air = AirParticles.Get()) {
        air->GetObject().SetActive(true);
        air->Play();
    }
}

void SwimPlayerController::GameStart() {
    MakeDynamic();
}

void SwimPlayerController::OnToolkitEvent(const std::string& name) {
    if (name == "GameStart") {
        GameStart();
    }
}

void SwimPlayerController::MainActionStart() {
    double now = GetWorld().GetTime().GameTime;
    // The last flap time starts at -1e9, so the first tap passes. With a cooldown of 0.2, a flap
    // at 1.0 s makes a tap at 1.15 s do nothing, while one at 1.25 s counts. A refused tap does
    // not restart the cooldown.
    if (now - _lastFlapTime < CooldownBetweenFlaps) {
        return;
    }
    _lastFlapTime = now;
    _jumping = true;
    if (Rigidbody2D* body = _rigidBody.Get()) {
        // Replaces the velocity instead of adding to it, so a kick is equally strong however fast
        // the swimmer was sinking. The z part of FlapForce is dropped.
        body->SetVelocity(Vec2(FlapForce));
    }
    OnFlap.Raise();
}

void SwimPlayerController::UpdateAnimator() {
    PlayableCharacter::UpdateAnimator();
    SetAnimatorBool("Jumping", _jumping);
}

void SwimPlayerController::OnFrame() {
    // The animator must see _jumping before it is cleared; in the other order a flap would never
    // show. The flag thus lasts for one animator update.
    UpdateAnimator();
    _jumping = false;
    ShouldResetPosition = true;
    Grounded = true;
    ResetPosition();
    CheckDeathConditions();
    ComputeDistanceToTheGround();
}

void SwimPlayerController::OnPhysicsStep() {
    Rigidbody2D* body = _rigidBody.Get();
    if (body == nullptr) {
        return;
    }
    Vec2 v = body->Velocity();
    // Rising is left alone. The factors apply again on each step, so they compound: with y = 0.9 a
    // sinking speed of -2 becomes -1.8, then -1.62, before gravity adds its share. The sideways
    // speed is scaled too, but only while sinking.
    if (v.y < 0.0f) {
        body->SetVelocity(Vec2(v.x * GravityAdjuster.x, v.y * GravityAdjuster.y));
    }
}

} // namespace pw::game
