/*
 * Ends the cursor drag look of the body on the spring when this component is disabled, using the
 * joint that OnValidate or OnCreate found on the same object.
 */
#include "game/pointer/StopDragRagdoll.h"

#include "game/pointer/DragCursorAnimation.h"
#include "platform/physics/SpringJoint2D.h"

namespace pw::game {

PW_COMPONENT(StopDragRagdoll, Component)

void StopDragRagdoll::Describe(TypeBuilder<StopDragRagdoll>& t) {
    t.Field("_springJoint", &StopDragRagdoll::_springJoint);
    t.Method("SpringJointIsNull", &StopDragRagdoll::SpringJointIsNull);
}

void StopDragRagdoll::OnValidate() {
    _springJoint = Ref<SpringJoint2D>(Get<SpringJoint2D>());
}

void StopDragRagdoll::OnCreate() {
    if (!_springJoint) {
        _springJoint = Ref<SpringJoint2D>(Get<SpringJoint2D>());
    }
}

void StopDragRagdoll::OnDisable() {
    SpringJoint2D* spring = _springJoint.Get();
    // The body is read from the spring, so it must still be connected at this point.
    Rigidbody2D* body = spring != nullptr ? spring->GetConnectedBody() : nullptr;
    if (body == nullptr) {
        return;
    }
    if (auto* look = body->GetObject().Get<DragCursorAnimation>()) {
        _dragCursorAnimation = Ref<DragCursorAnimation>(look);
        look->DisableDrag();
    }
}

} // namespace pw::game
