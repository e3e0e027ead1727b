#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"
#include "platform/fsm/StateMachine.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw::game {

// Tears wiped by a hand: the hand hangs on a hinge and is dragged with the ragdoll dragger of
// DragCamera; this component sits on its wiping part (a trigger). EnableDragSequence switches
// the hinge, the dragger's spring and the dragger object on; every tear (a collider tagged
// "Obstacle") it touches disappears and counts; from the fourth tear on, the drag ends
// WaitForHandDown seconds after each touch and "EndGameExternal" goes to
// _externalStateMachine.
//
// Designer events are raised at once, listeners in the order they are wired.
class TearsController : public Component {
    PW_TYPE(TearsController)
public:
    DesignerEvent OnEnableDrag;
    DesignerEvent OnEndDrag;
    DesignerEvent OnTearHit;
    Ref<StateMachine> _externalStateMachine;
    // Seconds between the last tear and the end of the drag; default 0.5.
    float WaitForHandDown = 0.5f;
    // The hand (with a Rigidbody2D and a HingeJoint2D).
    Ref<Object> HandObject;
    // Carries the dragger's SpringJoint2D.
    Ref<Object> SpringJointObject;
    // The dragger object.
    Ref<Object> DraggerObject;
    // Carries the RagdollDragger.
    Ref<Object> DragCamera;

    static void Describe(TypeBuilder<TearsController>& t);

    void EnableDragSequence();

    int Counter() const { return _counter; }

    void OnFirstFrame() override;
    void OnTriggerEnter(Collider2D& other) override;

private:
    Routine EndDragLater();
    void EndDrag();
    void SetJointsEnabled(bool enabled);

    Ref<Rigidbody2D> HandRigidbody;
    int _counter = 0;
};

} // namespace pw::game
