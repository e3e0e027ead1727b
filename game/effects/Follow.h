#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// Keeps its object on another one: each physics step its local position becomes the followed
// object's world position scaled per axis plus LocalParentOffset, and, with FollowRotation, its
// local rotation the followed object's world rotation.
class Follow : public Component {
    PW_TYPE(Follow)
public:
    // The object followed.
    Ref<Object> FollowObject;
    // Factors on the followed object's world x, y and z; default 1 each.
    float xOffset = 1.0f;
    float yOffset = 1.0f;
    float zOffset = 1.0f;
    // Also copy the followed object's rotation. Default off.
    bool FollowRotation = false;
    // Added to the scaled position (local units).
    Vec3 LocalParentOffset{0.0f};

    static void Describe(TypeBuilder<Follow>& t);

    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    // Switches following of the position on or off (the rotation copy goes on regardless).
    void ToggleFollow(bool b) { _follow = b; }
    bool IsFollowing() const { return _follow; }

private:
    bool _follow = true;
};

} // namespace pw::game
