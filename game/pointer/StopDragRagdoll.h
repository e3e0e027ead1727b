#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/SpringJoint2D.h"

namespace pw::game {

class DragCursorAnimation;

// On the dragger object: when it goes away (disabled, for example when a drop zone makes the
// dragger inactive), the limb hanging on the spring leaves its cursor drag look for good
// (DragCursorAnimation::DisableDrag).
class StopDragRagdoll : public Component {
    PW_TYPE(StopDragRagdoll)
public:
    // The dragger's spring joint; filled in when validated (and at creation when empty).
    Ref<SpringJoint2D> _springJoint;

    static void Describe(TypeBuilder<StopDragRagdoll>& t);

    bool SpringJointIsNull() const { return !_springJoint; }

    void OnCreate() override;
    void OnDisable() override;
    void OnValidate() override;

private:
    Ref<DragCursorAnimation> _dragCursorAnimation;
};

} // namespace pw::game
