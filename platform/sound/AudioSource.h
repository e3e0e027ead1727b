#pragma once

#include "platform/core/Component.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioMixerGroup.h"

#include <cstdint>
#include <string_view>

namespace pw {

class SoundEngine;

// Plays clips from its object: one main clip that can loop, be paused and be scheduled on the
// audio clock, plus any number of overlapping one-time sounds. Field changes reach the mixer at
// the end of the frame, or at once with the next play call. The game is 2D: the spatial fields
// are kept for content and the settings of the demo, but do not change the sound.
class AudioSource : public Component {
    PW_TYPE(AudioSource)
public:
    enum class RolloffMode { Logarithmic, Linear };
    PW_NESTED_ENUM(RolloffMode, {"Logarithmic", 0}, {"Linear", 1})

    // The main clip; default none. Changing it while it plays stops it (one-time sounds go on).
    AssetRef<AudioClip> Clip;
    // 0..1, default 1; values beyond act as the nearer limit.
    float Volume = 1.0f;
    // Playback speed by resampling: 2 plays an octave up in half the time. Default 1; kept
    // within 0..3 (0 holds the sound still).
    float Pitch = 1.0f;
    // Whether the main clip starts again at its end; default false.
    bool Loop = false;
    // -1 (left only) .. 1 (right only), default 0; values beyond act as the nearer limit. Panning
    // to one side turns the other side down and leaves the near side as it is.
    float StereoPan = 0.0f;
    // The mixer group the sound goes to; empty (default) goes straight to the output.
    AudioMixerGroup OutputGroup;
    // Plays the main clip when the source becomes active and enabled; default true.
    bool PlayOnCreate = true;
    // Silences the source without stopping it; default false.
    bool Mute = false;
    // Carried, without effect in 2D: 0 is fully 2D (default).
    float SpatialBlend = 0.0f;
    RolloffMode Rolloff = RolloffMode::Logarithmic;
    float MinDistance = 1.0f;
    float MaxDistance = 500.0f;
    float DopplerLevel = 1.0f;
    float Spread = 0.0f;
    int Priority = 128;

    static void Describe(TypeBuilder<AudioSource>& t);

    // Starts the main clip from its beginning now (a playing or paused one starts over). Does
    // nothing without a clip; on an inactive or disabled source, logs a warning.
    void Play();
    // As Play, but the first frame sounds exactly at that audio-clock time (SoundEngine::AudioTime);
    // a time already past starts at once.
    void PlayAt(double audioTime);
    // Plays a clip once over whatever the source plays, with the source's volume times
    // volumeScale, its pitch, pan and group. Stop ends it too.
    void PlayOnce(AssetRef<AudioClip> clip, float volumeScale = 1.0f);
    // Stops the main clip and every one-time sound.
    void Stop();
    // Holds every sound of the source where it is; Resume goes on from there.
    void Pause();
    void Resume();
    // Whether the main clip or a one-time sound is sounding or waiting for its scheduled start
    // (false while paused).
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }
    // Whether the source holds a clip whose name is exactly name.
    bool HoldsClipNamed(std::string_view name) const { return Clip && Clip->IsNamed(name); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class SoundEngine;
    // Sends changed fields to the mixer.
    void Sync();
    void Start(std::int64_t startFrame);
    bool CanPlay();

    SoundEngine* _engine = nullptr;
    int _channel = -1;
    int _mainVoice = -1;
    std::uint32_t _mainGeneration = 0;
    const AudioClip* _mainClip = nullptr; // compared only, never read
    bool _paused = false;
    bool _sent = false;
    struct Sent {
        float Volume, Pitch, Pan;
        bool Loop, Paused;
        int Graph, Bus;
        bool operator==(const Sent&) const = default;
    } _last{};
};

} // namespace pw
