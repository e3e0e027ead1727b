/*
 * Takes tagged props that enter the trigger, in one of two ways chosen by _useHingeJoint. Plain
 * re-parenting records nothing, so the two remove methods act only on a hinge-grabbed prop. A
 * hinge grab sets both HasGrabbed and _grabbedObject; removal resets just the second, so another
 * hinge grab also needs HasGrabbed cleared from outside.
 */
#include "game/pointer/ObjectGrabber.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw::game {

PW_COMPONENT(ObjectGrabber, Component)

namespace {
// Mass given to a hinge-grabbed prop that has no body of its own.
constexpr float GrabbedPropMass = 0.1f;
} // namespace

void ObjectGrabber::Describe(TypeBuilder<ObjectGrabber>& t) {
    t.Field("GrabPosition", &ObjectGrabber::GrabPosition)
        .Field("SetAsParent", &ObjectGrabber::SetAsParent)
        .Field("_grabbableTag", &ObjectGrabber::_grabbableTag)
        .Field("_useHingeJoint", &ObjectGrabber::_useHingeJoint)
        .Field("_limitAngles", &ObjectGrabber::_limitAngles)
        .Field("AnchorPosition", &ObjectGrabber::AnchorPosition)
        .Field("HasGrabbed", &ObjectGrabber::HasGrabbed);
    t.Method("RemoveGrab", &ObjectGrabber::RemoveGrab)
        .Method("RemoveGrabIndex", &ObjectGrabber::RemoveGrabIndex);
}

void ObjectGrabber::OnFirstFrame() {
    _connectToAncher = Vec2(0.5f, 0.5f);
}

void ObjectGrabber::Reparent(Object& prop) {
    Object* grab = GrabPosition.Get();
    // Attaches with the world transform kept, then overwrites the local place. GrabPosition's
    // local values are relative to its own parent, so the prop lands exactly on it when it is a
    // direct child of the grabber.
    prop.SetParent(&GetObject(), true);
    if (grab != nullptr) {
        prop.SetLocalPosition(grab->LocalPosition());
        prop.SetLocalRotation(grab->LocalRotation());
    }
}

void ObjectGrabber::OnTriggerEnter(Collider2D& other) {
    Object& prop = other.GetObject();
    if (!prop.CompareTag(_grabbableTag)) {
        return;
    }
    if (!GrabPosition) {
        Log::Error("ObjectGrabber on '" + GetObject().Path() + "': GrabPosition is not set");
        return;
    }
    if (!_useHingeJoint) {
        Reparent(prop);
        return;
    }
    if (HasGrabbed) {
        return;
    }
    // The joint needs a body to act on; a prop that already has one keeps its mass.
    if (prop.Get<Rigidbody2D>() == nullptr) {
        prop.Add<Rigidbody2D>()->Mass = GrabbedPropMass;
    }
    if (SetAsParent) {
        Reparent(prop);
        // Uses the world rotation in place of the local one Reparent copied; the two can differ
        // when GrabPosition is not a direct child of the grabber.
        prop.SetRotation(GrabPosition->Rotation());
    }
    auto* hinge = prop.Add<HingeJoint2D>();
    hinge->SetConnectedBody(Get<Rigidbody2D>());
    // Switched off because the connected anchor is set by hand below, from GrabPosition's local
    // place.
    hinge->AutoConfigureConnectedAnchor = false;
    Vec3 grabLocal = GrabPosition->LocalPosition();
    hinge->ConnectedAnchor = Vec2(grabLocal.x, grabLocal.y);
    hinge->Anchor = AnchorPosition;
    hinge->LowerAngle = _limitAngles.x;
    hinge->UpperAngle = _limitAngles.y;
    hinge->UseLimits = false;
    HasGrabbed = true;
    _grabbedObject = Ref<Object>(&prop);
}

void ObjectGrabber::RemoveGrab() {
    Object* prop = _grabbedObject.Get();
    if (prop == nullptr) {
        return;
    }
    // Takes all hinges on the prop, including any that this grabber did not add.
    for (HingeJoint2D* hinge : prop->GetAll<HingeJoint2D>()) {
        GetWorld().Destroy(hinge);
    }
    _grabbedObject.Reset();
}

void ObjectGrabber::RemoveGrabIndex(int i) {
    Object* prop = _grabbedObject.Get();
    if (prop == nullptr) {
        return;
    }
    std::vector<HingeJoint2D*> hinges = prop->GetAll<HingeJoint2D>();
    // With two hinges, 0 and 1 are accepted. A bad index such as -1 or 2 returns before the reset,
    // so the prop stays remembered and the call can be repeated.
    if (i < 0 || i >= static_cast<int>(hinges.size())) {
        Log::Error("ObjectGrabber on '" + GetObject().Path() + "': no hinge joint with index " +
                   std::to_string(i) + " on '" + prop->Path() + "'");
        return;
    }
    GetWorld().Destroy(hinges[static_cast<std::size_t>(i)]);
    _grabbedObject.Reset();
}

} // namespace pw::game
