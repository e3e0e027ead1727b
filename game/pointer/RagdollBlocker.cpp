/*
 * Stops the ragdoll on contact, ends its drag, pushes it with CollisionForce and moves the story
 * on. Without RagdollMain it returns before anything changes, so a later contact can try again; a
 * missing helper, dragger or navigator is logged and the remaining steps still run.
 */
#include "game/pointer/RagdollBlocker.h"

#include "game/pointer/RagdollHelper.h"
#include "platform/core/Log.h"
#include "platform/physics/Contact.h"

namespace pw::game {

PW_COMPONENT(RagdollBlocker, Component)

namespace {
// A drag stopped by a blocker cannot start again for this long (seconds).
constexpr float BlockedReleaseDelay = 0.6f;
} // namespace

void RagdollBlocker::Describe(TypeBuilder<RagdollBlocker>& t) {
    t.Field("Dragger", &RagdollBlocker::Dragger)
        .Field("RagdollMain", &RagdollBlocker::RagdollMain)
        .Field("CollisionForce", &RagdollBlocker::CollisionForce)
        .Field("Navigator", &RagdollBlocker::Navigator)
        .Field("CollisionTag", &RagdollBlocker::CollisionTag);
}

void RagdollBlocker::OnContactEnter(const Contact& contact) {
    Object* other = contact.GetObject();
    if (_isHit || other == nullptr || !other->CompareTag("Ragdoll")) {
        return;
    }
    Object* ragdoll = RagdollMain.Get();
    if (ragdoll == nullptr) {
        Log::Error("RagdollBlocker on '" + GetObject().Path() + "': RagdollMain is not set");
        return;
    }
    if (auto* helper = ragdoll->Get<RagdollHelper>()) {
        // Must come before the impulse below, or the reset would wipe out the push.
        helper->ResetVelocity();
    } else {
        Log::Error("RagdollBlocker on '" + GetObject().Path() + "': RagdollMain has no RagdollHelper");
    }
    if (RagdollDragger* dragger = Dragger.Get()) {
        dragger->ReleaseRagdoll(BlockedReleaseDelay);
    } else {
        Log::Error("RagdollBlocker on '" + GetObject().Path() + "': Dragger is not set");
    }
    // A ragdoll without children, or without a body on child 0, gets no push, and the sequence
    // goes on.
    if (ragdoll->ChildCount() > 0) {
        if (auto* root = ragdoll->Child(0)->Get<Rigidbody2D>()) {
            root->AddForce(CollisionForce, ForceMode::Impulse);
        }
    }
    // Does not end this method: the story step and the flag below still follow.
    GetObject().SetActive(false);
    if (game::Navigator* navigator = Navigator.Get()) {
        navigator->GoToNextFrame();
    } else {
        Log::Error("RagdollBlocker on '" + GetObject().Path() +
                   "': Navigator is not set, the story does not move on");
    }
    // Keeps the blocker spent even if its object is made active again.
    _isHit = true;
}

} // namespace pw::game
