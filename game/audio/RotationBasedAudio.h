#pragma once

#include "platform/core/Component.h"
#include "platform/sound/AudioSource.h"

namespace pw::game {

// Bends a sound source's pitch as its object turns: pitch = start + (start - now) * 0.5, where
// start and now are the z component of the object's world rotation quaternion on the first
// frame and in this frame.
class RotationBasedAudio : public Component {
    PW_TYPE(RotationBasedAudio)
public:
    Ref<AudioSource> source;
    // The z component of the world rotation quaternion, taken on the first frame.
    float objectRotation = 0.0f;

    static void Describe(TypeBuilder<RotationBasedAudio>& t);

    void OnFirstFrame() override;
    void OnFrame() override;
};

} // namespace pw::game
