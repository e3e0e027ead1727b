/*
 * The trigger callbacks keep a flag that says a tagged prop is inside, and OnFrame combines it
 * with the button release to send the event. Sending disables the component; a missing machine
 * leaves it enabled, so a reference set later still works.
 */
#include "game/pointer/OnDragReleaseCollision.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"

namespace pw::game {

PW_COMPONENT(OnDragReleaseCollision, Component)

void OnDragReleaseCollision::Describe(TypeBuilder<OnDragReleaseCollision>& t) {
    t.Field("_externalStateMachine", &OnDragReleaseCollision::_externalStateMachine);
}

void OnDragReleaseCollision::OnCreate() {
    GetWorld().Get<Input>();
}

void OnDragReleaseCollision::OnTriggerEnter(Collider2D& other) {
    if (other.GetObject().CompareTag("Grabbable")) {
        _isDraggableCollided = true;
    }
}

void OnDragReleaseCollision::OnTriggerExit(Collider2D& other) {
    if (other.GetObject().CompareTag("Grabbable")) {
        _isDraggableCollided = false;
    }
}

void OnDragReleaseCollision::OnFrame() {
    if (!_isDraggableCollided || !GetWorld().Get<Input>().ButtonUp()) {
        return;
    }
    StateMachine* machine = _externalStateMachine.Get();
    if (machine == nullptr) {
        // Each further release over the target comes here again, so the flag limits the log to one
        // message.
        if (!_reported) {
            Log::Error("OnDragReleaseCollision on '" + GetObject().Path() +
                       "': _externalStateMachine is not set, \"OptionSelect1\" is not sent");
            _reported = true;
        }
        return;
    }
    machine->SendEvent("OptionSelect1");
    // Without this, every later release with the prop inside would send the event again.
    SetEnabled(false);
}

} // namespace pw::game
