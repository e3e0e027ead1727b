#pragma once

#include "platform/core/Component.h"

#include <string>

namespace pw::game {

// A hand: a trigger that takes a prop tagged _grabbableTag when it enters, either by re-parenting
// it onto the grabber at GrabPosition's local place, or (with _useHingeJoint) by hanging it on a
// hinge joint to the grabber's own Rigidbody2D. A hinge grabber takes one prop; every entering
// prop is re-parented by a plain grabber.
class ObjectGrabber : public Component {
    PW_TYPE(ObjectGrabber)
public:
    // Grab point: its local position and rotation are where a grabbed prop sits.
    Ref<Object> GrabPosition;
    // In hinge mode, also re-parent the prop onto the grabber; default false.
    bool SetAsParent = false;
    std::string _grabbableTag = "Grabbable";
    bool _useHingeJoint = false;
    // Degrees: x the lower, y the upper hinge limit; stored on the joint with limits off.
    Vec2 _limitAngles{0.0f, 0.0f};
    // Hinge anchor in the prop's local space.
    Vec2 AnchorPosition{0.0f, 0.0f};
    // A hinge grab has been made; blocks further hinge grabs until something clears it.
    bool HasGrabbed = false;

    static void Describe(TypeBuilder<ObjectGrabber>& t);

    // Destroys every hinge joint on the last hinge-grabbed prop (at the end of the frame) and
    // forgets the prop; HasGrabbed stays.
    void RemoveGrab();
    // Destroys the hinge joint with index i among those on the prop, then forgets the prop.
    void RemoveGrabIndex(int i);

    Object* GrabbedObject() const { return _grabbedObject.Get(); }

    void OnFirstFrame() override;
    void OnTriggerEnter(Collider2D& other) override;

private:
    void Reparent(Object& prop);

    Vec2 _connectToAncher{0.0f};
    Ref<Object> _grabbedObject;
};

} // namespace pw::game
