#pragma once

#include "platform/core/Component.h"
#include "platform/sound/AudioClip.h"
#include "platform/toolkit/SingleInstance.h"

namespace pw {
class AudioSource;
}

namespace pw::game {

// The runner levels' music: one scene-surviving instance hands a looping source of SoundClip to
// the toolkit's sound manager, unless that already plays the same clip.
class BackgroundMusic : public Component, public toolkit::SingleInstance<BackgroundMusic> {
    PW_TYPE(BackgroundMusic)
public:
    AssetRef<AudioClip> SoundClip;

    static void Describe(TypeBuilder<BackgroundMusic>& t);

    void OnCreate() override;
    void OnDestroy() override;
    void OnFirstFrame() override;

private:
    Ref<AudioSource> _source;
};

} // namespace pw::game
