/*
 * Copies another object's world pose into this object's local one on each physics step. Position
 * and rotation have separate switches, _follow and FollowRotation, both read afresh every step.
 */
#include "game/effects/Follow.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace pw::game {

PW_COMPONENT(Follow, Component)

void Follow::Describe(TypeBuilder<Follow>& t) {
    t.Field("FollowObject", &Follow::FollowObject)
        .Field("xOffset", &Follow::xOffset)
        .Field("yOffset", &Follow::yOffset)
        .Field("zOffset", &Follow::zOffset)
        .Field("FollowRotation", &Follow::FollowRotation)
        .Field("LocalParentOffset", &Follow::LocalParentOffset)
        .Field("_follow", &Follow::_follow);
    t.Method("ToggleFollow", &Follow::ToggleFollow);
}

void Follow::OnFirstFrame() {
    if (!FollowObject) {
        Log::Warning("Follow on " + GetObject().Path() +
                     ": FollowObject is not set; the object stays where it is");
    }
}

void Follow::OnPhysicsStep() {
    // Looked up on every step, so without a followed object this one just keeps its last pose.
    Object* followed = FollowObject.Get();
    if (followed == nullptr) {
        return;
    }
    Object& o = GetObject();
    if (_follow) {
        Vec3 p = followed->Position();
        // The factors scale the world coordinates themselves: a followed object at (4, 2, 0) with
        // xOffset 0.5, the other factors 1 and LocalParentOffset (0, 1, 0) gives (2, 3, 0).
        o.SetLocalPosition(Vec3(p.x * xOffset, p.y * yOffset, p.z * zOffset) + LocalParentOffset);
    }
    if (FollowRotation) {
        o.SetLocalRotation(followed->Rotation());
    }
}

} // namespace pw::game
