/*
 * Drives one engine channel per source, opened in OnCreate and closed in OnDestroy, and starts its
 * voices on that channel. Sync turns the public fields into a limited channel state and sends it
 * only when it differs from the last one accepted; the play calls run it before starting a voice,
 * so the current settings go out first. The main voice is remembered by number and generation so
 * it can be stopped alone, while one-time voices are not tracked and are stopped through the whole
 * channel.
 */
#include "platform/sound/AudioSource.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sound/AudioMixer.h"
#include "platform/sound/SoundEngine.h"

#include <algorithm>
#include <cmath>

namespace pw {

PW_COMPONENT(AudioSource, Component)

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("Clip", &AudioSource::Clip)
        .Field("Volume", &AudioSource::Volume)
        .Field("Pitch", &AudioSource::Pitch)
        .Field("Loop", &AudioSource::Loop)
        .Field("StereoPan", &AudioSource::StereoPan)
        .Field("OutputGroup", &AudioSource::OutputGroup)
        .Field("PlayOnCreate", &AudioSource::PlayOnCreate)
        .Field("Mute", &AudioSource::Mute)
        .Field("SpatialBlend", &AudioSource::SpatialBlend)
        .Field("Rolloff", &AudioSource::Rolloff)
        .Field("MinDistance", &AudioSource::MinDistance)
        .Field("MaxDistance", &AudioSource::MaxDistance)
        .Field("DopplerLevel", &AudioSource::DopplerLevel)
        .Field("Spread", &AudioSource::Spread)
        .Field("Priority", &AudioSource::Priority);
    t.Method("Play", &AudioSource::Play)
        .Method("PlayAt", &AudioSource::PlayAt)
        .Method("PlayOnce", &AudioSource::PlayOnce)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("Resume", &AudioSource::Resume);
}

void AudioSource::OnCreate() {
    _engine = &GetWorld().Get<SoundEngine>();
    _channel = _engine->OpenChannel(*this);
}

// Runs at every enabling, and OnDisable has stopped everything by then, so switching a source off
// and on starts the main clip over instead of resuming it.
void AudioSource::OnEnable() {
    if (PlayOnCreate && Clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

// With the engine and channel cleared, later calls to Sync, Stop or IsPlaying return without
// reaching the closed channel.
void AudioSource::OnDestroy() {
    if (_engine != nullptr) {
        _engine->CloseChannel(_channel);
    }
    _engine = nullptr;
    _channel = -1;
}

void AudioSource::Sync() {
    if (_engine == nullptr || _channel < 0) {
        return;
    }
    if (_mainVoice >= 0 && Clip.Get() != _mainClip) {
        _engine->StopVoice(_mainVoice, _mainGeneration);
        _mainVoice = -1;
        _mainClip = nullptr;
    }
    Sent now{};
    now.Volume = Mute ? 0.0f : std::clamp(Volume, 0.0f, 1.0f);
    now.Pitch = std::clamp(Pitch, 0.0f, 3.0f);
    now.Pan = std::clamp(StereoPan, -1.0f, 1.0f);
    now.Loop = Loop;
    now.Paused = _paused;
    now.Graph = -1;
    now.Bus = -1;
    if (OutputGroup) {
        now.Graph = _engine->GraphOf(OutputGroup.SharedMixer());
        // If the engine gives no graph for the mixer, the bus is dropped too, which leaves the
        // same -1 pair as an empty group.
        now.Bus = now.Graph >= 0 ? OutputGroup.Index() : -1;
    }
    // NaN never equals itself; such a value is sent as silence once.
    if (std::isnan(now.Volume)) {
        now.Volume = 0.0f;
    }
    // std::clamp lets NaN through, as both its comparisons are false. A NaN pitch becomes 1 and a
    // NaN pan 0, so only a NaN volume silences the source.
    if (std::isnan(now.Pitch)) {
        now.Pitch = 1.0f;
    }
    if (std::isnan(now.Pan)) {
        now.Pan = 0.0f;
    }
    // _last starts zeroed, which could equal a real state, so _sent makes sure the first one goes
    // out.
    if (_sent && now == _last) {
        return;
    }
    SoundEngine::ChannelState state;
    state.Volume = now.Volume;
    state.Pitch = now.Pitch;
    state.Pan = now.Pan;
    state.Loop = now.Loop;
    state.Paused = now.Paused;
    state.Graph = now.Graph;
    state.Bus = now.Bus;
    // A full queue did not take it: the next sync sends it again.
    if (_engine->SendChannel(_channel, state)) {
        _last = now;
        _sent = true;
    }
}

bool AudioSource::CanPlay() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on " + GetObject().Name() + ": cannot play while inactive or disabled");
        return false;
    }
    return _engine != nullptr && _channel >= 0;
}

void AudioSource::Start(std::int64_t startFrame) {
    if (!Clip || !CanPlay()) {
        return;
    }
    _engine->StopVoice(_mainVoice, _mainGeneration);
    _paused = false;
    // Set before Sync, which would otherwise take the new clip for a swap and stop the old voice a
    // second time.
    _mainClip = Clip.Get();
    Sync();
    _mainVoice = _engine->StartVoice(_channel, *Clip, startFrame, 1.0f, true, _mainGeneration);
}

void AudioSource::Play() {
    Start(-1);
}

void AudioSource::PlayAt(double audioTime) {
    // Start makes the same checks, but the engine is needed before that for its sample rate.
    if (!Clip || !CanPlay()) {
        return;
    }
    // Rounds to the nearest frame: at 48000 Hz, 0.50001 s is 24000.48 and becomes 24000. The floor
    // of 0 keeps a negative time from being taken for the -1 with which Play asks for an immediate
    // start.
    auto frame = static_cast<std::int64_t>(std::llround(audioTime * _engine->SampleRate()));
    Start(std::max<std::int64_t>(frame, 0));
}

void AudioSource::PlayOnce(AssetRef<AudioClip> clip, float volumeScale) {
    if (!clip || !CanPlay()) {
        return;
    }
    Sync();
    std::uint32_t generation = 0;
    // The voice number and generation are dropped, so this sound cannot be stopped alone. The
    // scale has no upper limit, and unlike Start this leaves _paused as it is.
    _engine->StartVoice(_channel, *clip, -1, std::max(volumeScale, 0.0f), false, generation);
}

void AudioSource::Stop() {
    // The pause is lifted and the main voice forgotten before Sync, so the channel is left
    // unpaused for the next sound.
    _paused = false;
    _mainVoice = -1;
    _mainClip = nullptr;
    if (_engine != nullptr && _channel >= 0) {
        _engine->StopChannel(_channel);
        Sync();
    }
}

// The flag is kept even if the queue is full; _last then stays old, and the next Sync tries again.
void AudioSource::Pause() {
    _paused = true;
    Sync();
}

void AudioSource::Resume() {
    _paused = false;
    Sync();
}

bool AudioSource::IsPlaying() const {
    if (_engine == nullptr || _channel < 0 || _paused) {
        return false;
    }
    // A main clip replaced since it started counts as stopped, as it will be at the frame's end.
    bool mainReplaced = _mainVoice >= 0 && Clip.Get() != _mainClip;
    // Only the replaced main voice is named here, so one-time sounds still count as playing.
    return _engine->IsChannelBusy(_channel, mainReplaced ? _mainVoice : -1);
}

} // namespace pw
