#pragma once

#include "platform/core/Component.h"
#include "platform/fsm/StateMachine.h"

namespace pw::game {

// A drop target with a trigger: releasing the pointer while a prop tagged "Grabbable" lies in
// the trigger sends the state-machine event "OptionSelect1" to _externalStateMachine and
// disables this component, so it fires once.
class OnDragReleaseCollision : public Component {
    PW_TYPE(OnDragReleaseCollision)
public:
    Ref<StateMachine> _externalStateMachine;

    static void Describe(TypeBuilder<OnDragReleaseCollision>& t);

    bool IsDraggableCollided() const { return _isDraggableCollided; }

    void OnCreate() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

private:
    bool _isDraggableCollided = false;
    bool _reported = false;
};

} // namespace pw::game
