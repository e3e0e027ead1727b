/*
 * Uses the body type as the record of whether the garment was held: kinematic means at rest,
 * dynamic means taken. TakeHold makes the change to dynamic when the spring is connected to this
 * body, and OnFrame notices the release when the body is still dynamic but no longer connected.
 * The trigger callbacks keep InDropZone up to date, which decides between the two outcomes of a
 * release. The other garments' boxes are off from the grab until the release has been handled.
 */
#include "game/minigames/scenegames/ClothesObject.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/SpriteRenderer.h"

namespace pw::game {

PW_COMPONENT(ClothesObject, Component)

namespace {
// Drawing order of a held garment: in front of everything in its panel.
constexpr int HeldSortingOrder = 100;
} // namespace

void ClothesObject::Describe(TypeBuilder<ClothesObject>& t) {
    t.Field("HitBox", &ClothesObject::HitBox)
        .Field("ExternalStateMachine", &ClothesObject::ExternalStateMachine)
        .Field("ExternalEventName", &ClothesObject::ExternalEventName)
        .As(FieldRole::SendsEventTo("ExternalStateMachine"))
        .Field("RagdollDragger", &ClothesObject::RagdollDragger)
        .Field("InDropZone", &ClothesObject::InDropZone);
}

void ClothesObject::OnFirstFrame() {
    HitBox = Ref<BoxCollider2D>(GetObject().Get<BoxCollider2D>());
    if (auto* sprite = GetObject().Get<SpriteRenderer>()) {
        // Remembered so that a garment going back to its place also gets its old drawing order
        // back.
        _sortOrderDefault = sprite->SortingOrder;
    }
    Vec3 p = GetObject().Position();
    _startPosition = Vec2(p.x, p.y);
    _rb = Ref<Rigidbody2D>(GetObject().GetInChildren<Rigidbody2D>(true));
    OthersToIgnore.clear();
    // The search finds this garment too, so the list holds it as well; SetOthersColliders relies
    // on that for includingSelf.
    for (ClothesObject* garment : GetWorld().FindAll<ClothesObject>(true)) {
        OthersToIgnore.emplace_back(garment);
    }
    if (!_rb || !RagdollDragger) {
        Log::Error("ClothesObject on '" + GetObject().Path() +
                   "': needs a Rigidbody2D on the garment and the RagdollDragger spring joint");
        _reported = true;
    }
}

void ClothesObject::SetSortingOrder(int order) {
    if (auto* sprite = GetObject().Get<SpriteRenderer>()) {
        sprite->SortingOrder = order;
    }
}

void ClothesObject::SetOthersColliders(bool enabled, bool includingSelf) {
    for (const auto& ref : OthersToIgnore) {
        ClothesObject* garment = ref.Get();
        if (garment == nullptr || (garment == this && !includingSelf)) {
            continue;
        }
        // Garments without a box are passed over.
        if (BoxCollider2D* box = garment->HitBox.Get()) {
            box->SetEnabled(enabled);
        }
    }
}

// True means only that the dragger is active and the body exists, not that this garment is held;
// callers must check the connection themselves.
bool ClothesObject::TakeHold() {
    SpringJoint2D* spring = RagdollDragger.Get();
    Rigidbody2D* body = _rb.Get();
    if (spring == nullptr || body == nullptr || !spring->GetObject().ActiveInHierarchy()) {
        return false;
    }
    // The kinematic test lets this run once per grab: the body is dynamic afterwards, so repeated
    // calls from the physics step and the frame change nothing more.
    if (spring->GetConnectedBody() == body && body->IsKinematic()) {
        SetSortingOrder(HeldSortingOrder);
        body->BodyType = RigidbodyType::Dynamic;
        body->GravityScale = 1.0f;
        SetOthersColliders(false, false);
    }
    return true;
}

// Before each simulation step as well as each frame: the dragger may have hung the garment on
// its spring in this frame, and a spring between the kinematic dragger and a kinematic garment
// cannot be solved (the bodies' velocities turn to NaN).
void ClothesObject::OnPhysicsStep() {
    TakeHold();
}

void ClothesObject::OnFrame() {
    // While the dragger is inactive, a release is not handled either.
    if (!TakeHold()) {
        return;
    }
    Rigidbody2D* body = _rb.Get();
    bool held = RagdollDragger->GetConnectedBody() == body;
    // Dynamic but not on the spring: the garment has just been let go. Both outcomes end this
    // state, one by deactivating the object and the other by making the body kinematic again.
    if (!held && !body->IsKinematic()) {
        if (InDropZone) {
            if (StateMachine* machine = ExternalStateMachine.Get()) {
                machine->SendEvent(ExternalEventName);
            } else {
                Log::Error("ClothesObject on '" + GetObject().Path() +
                           "': ExternalStateMachine is not set, \"" + ExternalEventName + "\" is not sent");
            }
            GetObject().SetActive(false);
        } else {
            SetSortingOrder(_sortOrderDefault);
            body->BodyType = RigidbodyType::Kinematic;
            // A kinematic body still moves by its own velocity, so both velocities are cleared or
            // the garment would drift away from its place.
            body->SetAngularVelocity(0.0f);
            body->SetVelocity(Vec2(0.0f));
            body->GravityScale = 0.0f;
            body->MoveTo(_startPosition);
        }
        // Needed after both outcomes, otherwise the other garments could not be grabbed again.
        SetOthersColliders(true, true);
    }
}

void ClothesObject::OnTriggerEnter(Collider2D& other) {
    // The zone is recognised by its exact object name, so renaming that object stops drops from
    // counting.
    if (other.GetObject().Name() == "DropZone") {
        InDropZone = true;
    }
}

void ClothesObject::OnTriggerExit(Collider2D& other) {
    if (other.GetObject().Name() == "DropZone") {
        InDropZone = false;
    }
}

} // namespace pw::game
