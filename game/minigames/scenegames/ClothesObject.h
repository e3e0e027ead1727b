#pragma once

#include "platform/core/Component.h"
#include "platform/fsm/StateMachine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"

#include <string>
#include <vector>

namespace pw::game {

// A garment grabbed with the ragdoll dragger and dropped on a trigger named "DropZone". While
// held it is drawn in front and the other garments cannot be grabbed; let go on the zone, it
// sends ExternalEventName to ExternalStateMachine and disappears (it is put on); let go
// elsewhere, it goes back to where it began.
class ClothesObject : public Component {
    PW_TYPE(ClothesObject)
public:
    // The own box collider (taken on the first frame).
    Ref<BoxCollider2D> HitBox;
    Ref<StateMachine> ExternalStateMachine;
    std::string ExternalEventName;
    // The ragdoll dragger's spring joint.
    Ref<SpringJoint2D> RagdollDragger;
    // The garment lies on the drop zone.
    bool InDropZone = false;

    static void Describe(TypeBuilder<ClothesObject>& t);

    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

private:
    // The grabbed rule: a garment the spring holds is made dynamic and drawn in front. False
    // while the dragger is off or the garment has no body.
    bool TakeHold();
    void SetOthersColliders(bool enabled, bool includingSelf);
    void SetSortingOrder(int order);

    Ref<Rigidbody2D> _rb;
    Vec2 _startPosition{0.0f};
    int _sortOrderDefault = 0;
    std::vector<Ref<ClothesObject>> OthersToIgnore;
    bool _reported = false;
};

} // namespace pw::game
