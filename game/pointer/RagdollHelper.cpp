/*
 * Applies one change to every limb body of a ragdoll: velocity, or gravity scale at once or as a
 * tween. OnFirstFrame fills _limbs, and the other methods loop over that list, so calls made
 * before the first frame reach no limb. Limbs that are gone are skipped.
 */
#include "game/pointer/RagdollHelper.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace pw::game {

PW_COMPONENT(RagdollHelper, Component)

void RagdollHelper::Describe(TypeBuilder<RagdollHelper>& t) {
    t.Field("AutoActivateRagdoll", &RagdollHelper::AutoActivateRagdoll);
    t.Method("EnableRagdoll", &RagdollHelper::EnableRagdoll)
        .Method("ResetVelocity", &RagdollHelper::ResetVelocity)
        .Method("MoveBody", &RagdollHelper::MoveBody)
        .Method("StopGravity", &RagdollHelper::StopGravity)
        .Method("StartGravity", &RagdollHelper::StartGravity);
}

void RagdollHelper::OnFirstFrame() {
    _limbs.clear();
    for (const auto& child : GetObject().Children()) {
        auto* body = child->Get<Rigidbody2D>();
        if (body == nullptr) {
            Log::Error("RagdollHelper on '" + GetObject().Path() + "': the limb '" + child->Path() +
                       "' has no Rigidbody2D");
            // The child is left out, so an index into Limbs() can differ from the child index.
            continue;
        }
        _limbs.emplace_back(body);
    }
    // With AutoActivateRagdoll set, the bodies keep the gravity scale they came with.
    if (!AutoActivateRagdoll) {
        SetGravity(0.0f);
    }
}

void RagdollHelper::EnableRagdoll(bool state) {
    Tweens& tweens = GetWorld().Get<Tweens>();
    float end = state ? 1.0f : 0.0f;
    for (const Ref<Rigidbody2D>& limb : _limbs) {
        Rigidbody2D* body = limb.Get();
        if (body == nullptr) {
            continue;
        }
        // The tween can outlive the limb, so its callbacks hold a Ref and test it on each call; a
        // limb that is gone reads as 0 and ignores writes.
        Ref<Rigidbody2D> weak = limb;
        tweens.To<float>(
            body, [weak] { return weak ? weak->GravityScale : 0.0f; },
            [weak](float v) {
                if (weak) {
                    weak->GravityScale = v;
                }
            },
            end, 1.0f);
    }
}

void RagdollHelper::ResetVelocity() {
    MoveBody(Vec2(0.0f));
}

void RagdollHelper::MoveBody(Vec2 move) {
    for (const Ref<Rigidbody2D>& limb : _limbs) {
        if (limb) {
            // Sets linear velocity alone; a spinning limb keeps its spin, also after
            // ResetVelocity.
            limb->SetVelocity(move);
        }
    }
}

void RagdollHelper::SetGravity(float scale) {
    for (const Ref<Rigidbody2D>& limb : _limbs) {
        if (limb) {
            limb->GravityScale = scale;
        }
    }
}

void RagdollHelper::StopGravity() {
    SetGravity(0.0f);
}

void RagdollHelper::StartGravity() {
    SetGravity(1.0f);
}

} // namespace pw::game
