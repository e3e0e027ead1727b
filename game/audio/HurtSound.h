#pragma once

#include "platform/core/Component.h"
#include "platform/sound/AudioSource.h"

#include <vector>

namespace pw::game {

// A cry when a body part hits an obstacle hard. The sound source is the parent object's (added
// there when missing), so the parts of one body share it and never overlap their cries.
class HurtSound : public Component {
    PW_TYPE(HurtSound)
public:
    // Cries to pick from.
    std::vector<AssetRef<AudioClip>> hurtSounds;
    // Threshold on the squared relative speed of a contact with an "Obstacle"; default 100 (a
    // relative speed above 10 units per second).
    float hitVelocityForHurtSound = 100.0f;

    static void Describe(TypeBuilder<HurtSound>& t);

    // Plays a random cry unless the source is already playing.
    void PlaySound();

    void OnFirstFrame() override;
    void OnContactEnter(const Contact& contact) override;

private:
    Ref<AudioSource> _audioSource;
};

} // namespace pw::game
