#pragma once

#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace pw {
class AudioSource;
}

namespace pw::toolkit {

// Whether the runner levels play music and effects.
struct SoundSettings {
    bool MusicOn = true;
    bool SfxOn = true;

    static void Describe(RecordBuilder<SoundSettings>& r) {
        r.Field("MusicOn", &SoundSettings::MusicOn).Field("SfxOn", &SoundSettings::SfxOn);
    }
};

// The levels' background music: one looping source at a time. Handing over a new source stops
// the old one. With music off, the source plays muted.
class SoundManager : public Service {
public:
    static constexpr int ServicePriority = 1130;

    explicit SoundManager(World&) {}

    SoundSettings Settings;

    void PlayBackgroundMusic(AudioSource& source);
    // The source now playing as background music, or nullptr.
    AudioSource* BackgroundMusic() const { return _music.Get(); }
    void SetMusicOn(bool on);
    void SetSfxOn(bool on) { Settings.SfxOn = on; }

private:
    Ref<AudioSource> _music;
};

} // namespace pw::toolkit
