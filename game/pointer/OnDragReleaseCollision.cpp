/*
 * Remembers whether a collider tagged "Grabbable" has entered the trigger and, when the pointer is
 * released meanwhile, sends "OptionSelect1" to the external state machine. Trigger enter and exit
 * set the flag that OnFrame reads.
 */
#include "game/pointer/OnDragReleaseCollision.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"

namespace pw::game {

PW_COMPONENT(OnDragReleaseCollision, Component)

void OnDragReleaseCollision::Describe(TypeBuilder<OnDragReleaseCollision>& t) {
    t.Field("_externalStateMachine", &OnDragReleaseCollision::_externalStateMachine)
        .As(FieldRole::SendsFixedEvent("OptionSelect1"));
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
    // Only a send that returns true disables the component, which ends the polling; after any
    // other result the next release with the flag still set tries again.
    if (SendEventTo(_externalStateMachine, "OptionSelect1", *this, "_externalStateMachine", &_reported)) {
        SetEnabled(false);
    }
}

} // namespace pw::game
