/*
 * Runs one routine per non-zero StartForce, each adding its own force once per physics step. The
 * routines share one run flag, tested before each push, so clearing it stops them together.
 */
#include "game/pointer/ApplyForce.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw::game {

PW_COMPONENT(ApplyForce, Component)

void ApplyForce::Describe(TypeBuilder<ApplyForce>& t) {
    t.Method("StartForce", &ApplyForce::StartForce);
}

void ApplyForce::OnFirstFrame() {
    _rb = Ref<Rigidbody2D>(Get<Rigidbody2D>());
    if (!_rb) {
        Log::Error("ApplyForce on '" + GetObject().Path() + "': no Rigidbody2D on the same object");
    }
}

void ApplyForce::StartForce(Vec2 v) {
    if (v == Vec2(0.0f)) {
        Log::Info("Stop force please");
        _runForce = false;
        return;
    }
    StartRoutine(Push(v));
}

Routine ApplyForce::Push(Vec2 force) {
    _runForce = true;
    ++_running;
    while (_runForce) {
        // Looked up again on each step while no body is held, so a Rigidbody2D added later still
        // gets pushed; a step without one is skipped.
        if (!_rb) {
            _rb = Ref<Rigidbody2D>(Get<Rigidbody2D>());
        }
        if (Rigidbody2D* body = _rb.Get()) {
            body->AddForce(force, ForceMode::Force);
        }
        co_await NextPhysicsStep();
    }
    --_running;
}

void ApplyForce::OnDisable() {
    _runForce = false;
}

} // namespace pw::game
