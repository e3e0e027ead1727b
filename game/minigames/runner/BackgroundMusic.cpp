/*
 * Starts the looping level music through the shared sound manager, unless the same clip is already
 * playing. OnCreate claims the single instance and OnDestroy releases it.
 */
#include "game/minigames/runner/BackgroundMusic.h"

#include "platform/sound/AudioSource.h"
#include "platform/toolkit/SoundManager.h"

namespace pw::game {

PW_COMPONENT(BackgroundMusic, Component)

void BackgroundMusic::Describe(TypeBuilder<BackgroundMusic>& t) {
    t.Field("SoundClip", &BackgroundMusic::SoundClip);
}

void BackgroundMusic::OnCreate() {
    ClaimSurvivingInstance(*this);
}

void BackgroundMusic::OnDestroy() {
    ReleaseInstance(*this);
}

void BackgroundMusic::OnFirstFrame() {
    auto& sounds = GetWorld().Get<toolkit::SoundManager>();
    // Leaving a matching clip alone avoids restarting it from the beginning. An empty SoundClip
    // does not count as a match.
    if (AudioSource* playing = sounds.BackgroundMusic();
        playing != nullptr && SoundClip && playing->Clip == SoundClip && playing->IsPlaying()) {
        return;
    }
    auto* source = GetObject().Add<AudioSource>();
    // The source is set up in full before the sound manager gets it.
    source->PlayOnCreate = false;
    source->SpatialBlend = 0.0f;
    source->Rolloff = AudioSource::RolloffMode::Logarithmic;
    source->Loop = true;
    source->Clip = SoundClip;
    _source = Ref<AudioSource>(source);
    sounds.PlayBackgroundMusic(*source);
}

} // namespace pw::game
