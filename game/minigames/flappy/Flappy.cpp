/*
 * Turns taps and collisions into the character's flight and reports them to a
 * FlappyGameController. The first tap starts the game and switches the body from floating to
 * falling, which _isActive remembers. While the RunManager reports a run in progress, taps also
 * set an upward velocity, limited by a cooldown. A hit makes the controller disable this
 * component; its restart enables it again and calls ResetPlayer, which readies the next first tap.
 */
#include "game/minigames/flappy/Flappy.h"

#include "game/minigames/flappy/FlappyGameController.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/toolkit/RunManager.h"

namespace pw::game {

PW_COMPONENT(Flappy, toolkit::PlayableCharacter)

void Flappy::Describe(TypeBuilder<Flappy>& t) {
    t.Field("FlapForce", &Flappy::FlapForce)
        .Field("CooldownBetweenFlaps", &Flappy::CooldownBetweenFlaps)
        .Field("_gameController", &Flappy::_gameController);
    t.Method("ResetPlayer", &Flappy::ResetPlayer).Method("GameStart", &Flappy::GameStart);
}

void Flappy::OnCreate() {
    _rb = Ref<Rigidbody2D>(Get<Rigidbody2D>());
    if (!_rb) {
        Log::Error("Flappy on '" + GetObject().Path() + "': no Rigidbody2D on the same object");
    }
    Initialize();
    MakeKinematic();
}

void Flappy::OnEnable() {
    _events.Listen(GetWorld(), [this](const std::string& name) { OnToolkitEvent(name); });
}

void Flappy::OnDisable() {
    _events.Reset();
}

void Flappy::OnToolkitEvent(const std::string& name) {
    if (name == "GameStart") {
        GameStart();
    }
}

void Flappy::MainActionStart() {
    // EndGame disables the component, so taps after a crash do nothing until StartAgain enables it
    // again.
    if (!IsEnabled()) {
        return;
    }
    if (!_isActive) {
        if (FlappyGameController* controller = _gameController.Get()) {
            controller->StartGame();
        }
        _isActive = true;
        // The body was made kinematic at creation: from the first tap on it falls.
        MakeDynamic();
        if (Rigidbody2D* rb = _rb.Get()) {
            rb->GravityScale = 4.0f;
        }
    }
    toolkit::RunManager* run = toolkit::RunManager::Instance();
    if (run == nullptr || run->Status() != toolkit::RunStatus::GameInProgress) {
        return;
    }
    double now = GetWorld().GetTime().GameTime;
    // With the default 0.1, a flap at 5.00 s blocks a tap at 5.05 s but not one at 5.20 s. A
    // blocked tap leaves _lastFlapTime alone, so it does not prolong the wait.
    if (now - _lastFlapTime < CooldownBetweenFlaps) {
        return;
    }
    if (FlappyGameController* controller = _gameController.Get()) {
        controller->OnJump.Raise();
    }
    // The runner levels' achievements count jumps.
    toolkit::ToolkitEvents::Trigger(GetWorld(), "Jump");
    _lastFlapTime = now;
    _jumping = true;
    if (Rigidbody2D* rb = _rb.Get()) {
        // The velocity is replaced, not added to, so a flap lifts equally from a slow or a fast
        // fall.
        rb->SetVelocity(Vec2(FlapForce));
    }
}

void Flappy::ResetPlayer() {
    if (Rigidbody2D* rb = _rb.Get()) {
        rb->GravityScale = 0.0f;
    }
    // Without this the body would drift on with the speed it had when it crashed.
    MakeKinematic();
    _isActive = false;
}

void Flappy::Die() {
    if (FlappyGameController* controller = _gameController.Get()) {
        controller->OnDeath.Raise();
    }
    PlayableCharacter::Die();
}

void Flappy::UpdateAnimator() {
    PlayableCharacter::UpdateAnimator();
    SetAnimatorBool("Jumping", _jumping);
}

void Flappy::OnFrame() {
    UpdateAnimator();
    // Cleared only after the animator has read it, so a flap sets "Jumping" for one frame update.
    _jumping = false;
    ResetPosition();
    CheckDeathConditions();
    ComputeDistanceToTheGround();
}

void Flappy::OnTriggerEnter(Collider2D& other) {
    if (other.GetObject().CompareTag("Obstacle")) {
        if (FlappyGameController* controller = _gameController.Get()) {
            controller->AddScore();
        }
    }
}

void Flappy::OnContactEnter(const Contact& contact) {
    Object* other = contact.GetObject();
    // EndGame disables this component, so this check keeps further contacts from ending the same
    // run twice.
    if (other != nullptr && other->CompareTag("Obstacle") && IsEnabled()) {
        if (FlappyGameController* controller = _gameController.Get()) {
            controller->EndGame();
        }
    }
}

} // namespace pw::game
