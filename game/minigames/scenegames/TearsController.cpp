/*
 * Runs a wiping sequence from start to end. EnableDragSequence resets the count and switches the
 * hand's joints and the dragger on; each tear the trigger meets is hidden and counted; past the
 * limit, a routine waits and then calls EndDrag. That releases the hand, switches the same parts
 * off again and reports to the state machine. SetJointsEnabled serves both ends, so whatever is
 * switched on at the start is also switched off at the end.
 */
#include "game/minigames/scenegames/TearsController.h"

#include "game/pointer/RagdollDragger.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/SpringJoint2D.h"

namespace pw::game {

PW_COMPONENT(TearsController, Component)

namespace {
// More tears than this end the drag.
constexpr int TearsToWipe = 3;
} // namespace

void TearsController::Describe(TypeBuilder<TearsController>& t) {
    t.Field("OnEnableDrag", &TearsController::OnEnableDrag)
        .Field("OnEndDrag", &TearsController::OnEndDrag)
        .Field("OnTearHit", &TearsController::OnTearHit)
        .Field("_externalStateMachine", &TearsController::_externalStateMachine)
        .As(FieldRole::SendsFixedEvent("EndGameExternal"))
        .Field("WaitForHandDown", &TearsController::WaitForHandDown)
        .Field("HandObject", &TearsController::HandObject)
        .Field("SpringJointObject", &TearsController::SpringJointObject)
        .Field("DraggerObject", &TearsController::DraggerObject)
        .Field("DragCamera", &TearsController::DragCamera);
    // Registered by name so that the sequence can be started from outside this class; nothing in
    // this class calls it.
    t.Method("EnableDragSequence", &TearsController::EnableDragSequence);
}

void TearsController::OnFirstFrame() {
    Object* hand = HandObject.Get();
    // Kept for EndDrag, which stops the hand through it. A missing body is reported here and
    // skipped there.
    HandRigidbody = Ref<Rigidbody2D>(hand != nullptr ? hand->Get<Rigidbody2D>() : nullptr);
    if (!HandRigidbody) {
        Log::Error("TearsController on '" + GetObject().Path() +
                   "': HandObject is not set or has no Rigidbody2D");
    }
}

void TearsController::SetJointsEnabled(bool enabled) {
    // A missing hand is passed over silently because the first frame has already logged it.
    if (Object* hand = HandObject.Get()) {
        if (auto* hinge = hand->Get<HingeJoint2D>()) {
            hinge->SetEnabled(enabled);
        }
    }
    if (Object* springObject = SpringJointObject.Get()) {
        // A spring that holds nothing would tie the massless dragger to the world, which the
        // physics cannot solve; while empty it stays off and the dragger switches it on when it
        // takes hold of the hand.
        if (auto* spring = springObject->Get<SpringJoint2D>()) {
            spring->SetEnabled(enabled && spring->GetConnectedBody() != nullptr);
        }
    } else {
        Log::Error("TearsController on '" + GetObject().Path() + "': SpringJointObject is not set");
    }
    if (Object* dragger = DraggerObject.Get()) {
        dragger->SetActive(enabled);
    } else {
        Log::Error("TearsController on '" + GetObject().Path() + "': DraggerObject is not set");
    }
}

void TearsController::EnableDragSequence() {
    // Starts the count afresh, so tears wiped in an earlier run do not shorten this one.
    _counter = 0;
    OnEnableDrag.Raise();
    SetJointsEnabled(true);
}

void TearsController::OnTriggerEnter(Collider2D& other) {
    if (other.GetObject().CompareTag("Obstacle")) {
        // Hiding the tear keeps it from being hit and counted again while it is inactive.
        other.GetObject().SetActive(false);
        OnTearHit.Raise();
        _counter += 1;
    }
    // The comparison is strict: with a limit of 3, the third tear changes nothing and the fourth
    // starts the ending.
    if (_counter > TearsToWipe) {
        StartRoutine(EndDragLater());
    }
}

Routine TearsController::EndDragLater() {
    // The drag stays enabled during this wait, so the hand can still be moved for WaitForHandDown
    // seconds.
    co_await WaitSeconds(WaitForHandDown);
    EndDrag();
}

void TearsController::EndDrag() {
    OnEndDrag.Raise();
    Object* cameraObject = DragCamera.Get();
    RagdollDragger* dragger = cameraObject != nullptr ? cameraObject->Get<RagdollDragger>() : nullptr;
    if (dragger != nullptr) {
        // Let go before SetJointsEnabled switches the spring off and deactivates the dragger
        // object, so the release happens while those are still in place.
        dragger->ReleaseRagdoll(0.0f);
    } else {
        Log::Error("TearsController on '" + GetObject().Path() +
                   "': DragCamera is not set or has no RagdollDragger");
    }
    SetJointsEnabled(false);
    if (Rigidbody2D* hand = HandRigidbody.Get()) {
        // Without this the hand would carry on with the speed it had from the drag, since nothing
        // holds it any more.
        hand->SetVelocity(Vec2(0.0f));
        hand->SetAngularVelocity(0.0f);
    }
    // Sent last, when the joints are off and the hand is stopped, and also when the camera or its
    // dragger is missing, so a setup error there does not keep the game from ending.
    SendEventTo(_externalStateMachine, "EndGameExternal", *this, "_externalStateMachine");
}

} // namespace pw::game
