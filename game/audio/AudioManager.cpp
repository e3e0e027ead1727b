/*
 * Plays effects and music from two fixed pools of sources and moves mixer parameters by tweens and
 * a sine wave. OnCreate decides which manager is registered and sizes the pools, OnFirstFrame
 * fills them, and OnFrame follows the story's sequencers and writes the sine. A play request takes
 * an idle source, ends its leftover tween and overwrites its settings. Stops that must come later
 * run as routines, which find their source again after the wait, by clip name for voices and by
 * slot and use count for music.
 */
#include "game/audio/AudioManager.h"

#include "game/audio/VolumeFade.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/sound/SoundEngine.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace pw::game {

PW_COMPONENT(AudioManager, Component)

Ref<AudioManager> AudioManager::instance;

namespace {
// The one voice clip that plays to its end instead of looping while the text types.
constexpr const char* DoorBuzzerClip = "sfx_doorBuzzer";
// Reverb room that means "no reverb".
constexpr float ReverbOff = -10000.0f;
constexpr float AmbienceFadeSeconds = 1.0f;

// An empty slot counts as not holding the clip, so callers may use the slot directly after a true
// result. Playing or not makes no difference here.
bool Holds(const Ref<AudioSource>& source, const std::string& clip) {
    return source && source->HoldsClipNamed(clip);
}
} // namespace

AudioManager::AudioManager() : _steps([this](int oldStep, int newStep) { StepChanged(oldStep, newStep); }) {}

void AudioManager::Describe(TypeBuilder<AudioManager>& t) {
    t.Field("mixer", &AudioManager::mixer)
        .Field("sfxBufferSize", &AudioManager::sfxBufferSize)
        .Field("musicBufferSize", &AudioManager::musicBufferSize)
        .Field("panelSoundClips", &AudioManager::panelSoundClips)
        .Field("girlTalk", &AudioManager::girlTalk)
        .Field("girlThought", &AudioManager::girlThought)
        .Field("monster", &AudioManager::monster)
        .Field("computer", &AudioManager::computer)
        .Field("doorBuzzer", &AudioManager::doorBuzzer)
        .Field("crowd", &AudioManager::crowd)
        .Field("other", &AudioManager::other)
        .Field("lfoFreq", &AudioManager::lfoFreq)
        .Field("lfoDepth", &AudioManager::lfoDepth)
        .Field("lfoParam", &AudioManager::lfoParam)
        .Field("lfoSwitch", &AudioManager::lfoSwitch);
    t.Method("PlaySFX", &AudioManager::PlaySFX)
        .Method("PlayDelayedSFX", &AudioManager::PlayDelayedSFX)
        .Method("PlayPitchedSFX", &AudioManager::PlayPitchedSFX)
        .Method("StopSFX", &AudioManager::StopSFX)
        .Method("UnloadSFX", &AudioManager::UnloadSFX)
        .Method("FadeSFX", &AudioManager::FadeSFX)
        .Method("PlayPanelSound", &AudioManager::PlayPanelSound)
        .Method("PlayTextSound", &AudioManager::PlayTextSound)
        .Method("PlayMusic", &AudioManager::PlayMusic)
        .Method("PlaySyncedMusic", &AudioManager::PlaySyncedMusic)
        .Method("StopMusic", &AudioManager::StopMusic)
        .Method("StopAllMusic", &AudioManager::StopAllMusic)
        .Method("UnloadMusic", &AudioManager::UnloadMusic)
        .Method("FindGroup", &AudioManager::FindGroup)
        .Method("FadeParameter", &AudioManager::FadeParameter)
        .Method("ResetParameter", &AudioManager::ResetParameter)
        .Method("SetSyncedMix", &AudioManager::SetSyncedMix)
        .Method("SetAmbienceMix", &AudioManager::SetAmbienceMix)
        .Method("AssignLFO", &AudioManager::AssignLFO)
        .Method("Init", &AudioManager::Init);
}

void AudioManager::OnCreate() {
    AudioManager* registered = instance.Get();
    if (registered != nullptr && registered != this) {
        // Keeps OnFirstFrame and OnFrame of the rejected manager idle if they still run before its
        // object is gone.
        _duplicate = true;
        GetWorld().Destroy(&GetObject());
        return;
    }
    instance = Ref<AudioManager>(this);
    if (sfxBufferSize < 0 || musicBufferSize < 0) {
        Log::Error("AudioManager on '" + GetObject().Path() +
                   "': sfxBufferSize and musicBufferSize must be 0 or more");
    }
    // A negative size is reported above and then treated as 0. Such a pool has no slots, so every
    // request to it is dropped.
    _sfxBuffer.assign(static_cast<std::size_t>(std::max(sfxBufferSize, 0)), Ref<AudioSource>());
    _musicBuffer.assign(static_cast<std::size_t>(std::max(musicBufferSize, 0)), Ref<AudioSource>());
    // One counter for each music slot, under the same index as _musicBuffer; the two must keep the
    // same size.
    _musicUses.assign(_musicBuffer.size(), 0);
    _steps.Refresh(GetWorld());
}

void AudioManager::OnFirstFrame() {
    if (_duplicate) {
        return;
    }
    if (!mixer) {
        Log::Warning("AudioManager on '" + GetObject().Path() +
                     "': mixer is not set; sounds play without mixer groups");
    }
    // Fills the slots that OnCreate left empty. Until this has run, FreeSfx and FreeMusic find
    // nothing and play requests are dropped.
    for (Ref<AudioSource>& slot : _sfxBuffer) {
        AudioSource* source = GetObject().Add<AudioSource>();
        source->PlayOnCreate = false;
        slot = Ref<AudioSource>(source);
    }
    for (Ref<AudioSource>& slot : _musicBuffer) {
        AudioSource* source = GetObject().Add<AudioSource>();
        source->PlayOnCreate = false;
        source->Loop = true;
        slot = Ref<AudioSource>(source);
    }
}

void AudioManager::OnFrame() {
    if (_duplicate) {
        return;
    }
    // Sequencers arrive with each scene; the subscription to them lasts for the manager's life.
    _steps.Refresh(GetWorld());
    // Worked out even while the LFO is off, so LfoValue keeps moving. With lfoDepth 0.5 the value
    // runs between 0.5 and 1.5; with lfoFreq 2 it first peaks at about 0.785 s, where the sine's
    // argument is a quarter turn.
    _lfoVal = static_cast<float>(std::sin(GetWorld().GetTime().GameTime * lfoFreq) * lfoDepth + 1.0);
    if (lfoSwitch && mixer) {
        mixer->SetParameter(lfoParam, _lfoVal);
    }
}

void AudioManager::OnDestroy() {
    _steps.Clear();
    // A rejected duplicate is destroyed too, and must not clear the registration of the manager
    // that stays.
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

void AudioManager::StepChanged(int oldStep, int newStep) {
    // Going from step 3 to 4 sounds a page turn; going back from 4 to 3, or staying on a step, is
    // silent.
    if (oldStep < newStep) {
        PlayPanelSound();
    }
}

// Searches in pool order, so low slots are reused first. Returns nullptr when every source is
// playing or the slots are still empty.
AudioSource* AudioManager::FreeSfx() const {
    for (const Ref<AudioSource>& slot : _sfxBuffer) {
        if (AudioSource* source = slot.Get(); source != nullptr && !source->IsPlaying()) {
            return source;
        }
    }
    return nullptr;
}

// Returns the index rather than the source, because callers also need it to raise the matching
// counter in _musicUses; -1 means no idle source.
int AudioManager::FreeMusic() const {
    for (std::size_t i = 0; i < _musicBuffer.size(); ++i) {
        if (AudioSource* source = _musicBuffer[i].Get(); source != nullptr && !source->IsPlaying()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AudioManager::Reuse(AudioSource& source) {
    // A fade still running from the source's last sound would otherwise override the new volume.
    if (Tweens* tweens = GetWorld().Find<Tweens>()) {
        tweens->Kill(&source);
    }
}

void AudioManager::PlaySFX(const AssetRef<AudioClip>& clip, float vol, const AudioMixerGroup& group,
                           bool loop) {
    PlayPitchedSFX(clip, vol, 1.0f, group, loop);
}

// Only sets the source up; the caller starts it, at once with Play or on the audio clock with
// PlayAt. That way both kinds of effect share the same settings.
AudioSource* AudioManager::PrepareSfx(const AssetRef<AudioClip>& clip, float vol, float pitch,
                                      const AudioMixerGroup& group, bool loop) {
    AudioSource* source = FreeSfx();
    if (source == nullptr) {
        return nullptr;
    }
    Reuse(*source);
    source->Loop = loop;
    source->Clip = clip;
    source->OutputGroup = group;
    source->Volume = vol;
    // Written for every sound, since the pooled source may still have the pitch of an earlier
    // PlayPitchedSFX.
    source->Pitch = pitch;
    return source;
}

void AudioManager::PlayPitchedSFX(const AssetRef<AudioClip>& clip, float vol, float pitch,
                                  const AudioMixerGroup& group, bool loop) {
    if (AudioSource* source = PrepareSfx(clip, vol, pitch, group, loop)) {
        source->Play();
    }
}

void AudioManager::PlayDelayedSFX(const AssetRef<AudioClip>& clip, float vol, const AudioMixerGroup& group,
                                  bool loop, float delay) {
    if (AudioSource* source = PrepareSfx(clip, vol, 1.0f, group, loop)) {
        // PlayAt takes an absolute time, so the delay is added to the clock: at 12.0 s with a
        // delay of 0.5 the sound is due at 12.5.
        source->PlayAt(GetWorld().Get<SoundEngine>().AudioTime() + delay);
    }
}

void AudioManager::StopSFX(const std::string& clip) {
    // Goes through the whole pool, because one clip can sound on several sources at once. The clip
    // stays on the source, so UnloadSFX can still find it by name afterwards.
    for (const Ref<AudioSource>& slot : _sfxBuffer) {
        if (Holds(slot, clip)) {
            slot->Stop();
        }
    }
}

void AudioManager::UnloadSFX(const std::string& clip) {
    for (const Ref<AudioSource>& slot : _sfxBuffer) {
        if (Holds(slot, clip)) {
            // Once emptied, the source no longer matches this name in StopSFX or FadeSFX.
            slot->Clip = AssetRef<AudioClip>();
        }
    }
}

void AudioManager::FadeSFX(const std::string& clip, float duration, float value) {
    for (const Ref<AudioSource>& slot : _sfxBuffer) {
        if (!Holds(slot, clip)) {
            continue;
        }
        // FadeVolume takes the target value before the duration, the reverse of this method's own
        // parameters.
        FadeVolume(*slot, value, duration);
    }
}

void AudioManager::PlayPanelSound() {
    if (panelSoundClips.empty()) {
        return;
    }
    // The index relies on Range leaving out its upper bound: with 3 clips it must be 0, 1 or 2.
    int index = Random::Range(0, static_cast<int>(panelSoundClips.size()));
    PlaySFX(panelSoundClips[static_cast<std::size_t>(index)], 1.0f, FindGroup("Panels"), false);
}

// Returns a reference to the manager's own field, so a caller that waits before using the clip
// needs its own copy, as TextSound takes.
const AssetRef<AudioClip>& AudioManager::VoiceClip(AudioType type) const {
    switch (type) {
    case AudioType::GirlTalk:
        return girlTalk;
    case AudioType::GirlThought:
        return girlThought;
    case AudioType::Monster:
        return monster;
    case AudioType::DoorBuzzer:
        return doorBuzzer;
    case AudioType::Computer:
        return computer;
    case AudioType::CrowdShout:
        return crowd;
    case AudioType::OtherTalk:
        return other;
    }
    // Reached only by numbers outside the enum. The switch has no default case, so a compiler can
    // warn when a new AudioType is left out.
    return girlTalk;
}

void AudioManager::PlayTextSound(AudioType type, float delay, float time) {
    const AssetRef<AudioClip>& clip = VoiceClip(type);
    // TextSound reads the clip's name straight away, so a type without a clip must end here.
    if (!clip) {
        return;
    }
    StartRoutine(TextSound(clip, delay, time));
}

// The clip is taken by value because the routine outlives the call that started it; a reference
// could change or dangle during the waits. With delay 0.5 and time 2 the voice starts after 0.5 s
// and is stopped after 2.5 s.
Routine AudioManager::TextSound(AssetRef<AudioClip> clip, float delay, float time) {
    const std::string name = clip->Name();
    // Decided by the clip's name, not by the AudioType, so any type given the buzzer clip plays it
    // once through.
    const bool looped = name != DoorBuzzerClip;
    co_await WaitSeconds(delay);
    PlaySFX(clip, 1.0f, FindGroup("Bubbles"), looped);
    co_await WaitSeconds(time);
    if (looped) {
        // Cuts every voice of this clip, also those that other bubbles started.
        StopSFX(name);
    }
}

void AudioManager::PlayMusic(const AssetRef<AudioClip>& clip, float vol, const AudioMixerGroup& group) {
    int slot = FreeMusic();
    if (slot < 0) {
        return;
    }
    AudioSource& source = *_musicBuffer[static_cast<std::size_t>(slot)];
    // Raised before the new sound starts, so a StopMusicAfter still waiting on this slot sees a
    // different count and leaves the sound alone.
    ++_musicUses[static_cast<std::size_t>(slot)];
    Reuse(source);
    source.Clip = clip;
    source.OutputGroup = group;
    source.Volume = vol;
    source.Loop = true;
    source.Play();
}

void AudioManager::PlaySyncedMusic(const AssetRef<AudioClip>& clip, const AudioMixerGroup& group,
                                   double time) {
    int slot = FreeMusic();
    if (slot < 0) {
        return;
    }
    AudioSource& source = *_musicBuffer[static_cast<std::size_t>(slot)];
    // Counted just as in PlayMusic, so an older delayed stop cannot cut this track.
    ++_musicUses[static_cast<std::size_t>(slot)];
    Reuse(source);
    source.Clip = clip;
    source.OutputGroup = group;
    source.Volume = 1.0f;
    source.Loop = true;
    // Callers that pass the same time for several clips get tracks that start together, however
    // far apart the calls are.
    source.PlayAt(time);
}

void AudioManager::StopMusic(const std::string& clip) {
    for (const Ref<AudioSource>& slot : _musicBuffer) {
        if (Holds(slot, clip)) {
            slot->Stop();
            return;
        }
    }
}

void AudioManager::StopAllMusic(float fadeTime) {
    for (std::size_t i = 0; i < _musicBuffer.size(); ++i) {
        if (!_musicBuffer[i]) {
            continue;
        }
        // The stop itself comes from the routine below, after the same number of seconds as the
        // fade.
        FadeVolume(*_musicBuffer[i], 0.0f, fadeTime);
        // The use count is captured now. If the slot is at 3 and a later PlayMusic makes it 4, the
        // routine finds 4 instead of 3 and does nothing.
        StartRoutine(StopMusicAfter(static_cast<int>(i), _musicUses[i], fadeTime));
    }
}

Routine AudioManager::StopMusicAfter(int slot, std::uint32_t use, float seconds) {
    co_await WaitSeconds(seconds);
    auto index = static_cast<std::size_t>(slot);
    // A source that has started another sound since keeps it.
    if (index < _musicBuffer.size() && _musicUses[index] == use && _musicBuffer[index]) {
        _musicBuffer[index]->Stop();
    }
}

void AudioManager::UnloadMusic(const std::string& clip) {
    for (const Ref<AudioSource>& slot : _musicBuffer) {
        if (Holds(slot, clip)) {
            slot->Clip = AssetRef<AudioClip>();
        }
    }
}

AudioMixerGroup AudioManager::FindGroup(const std::string& group) const {
    if (!mixer) {
        // Without a mixer the sound still plays, sent straight to the output.
        return AudioMixerGroup();
    }
    return mixer->FindGroup(group);
}

void AudioManager::TweenParameter(const std::string& param, float val, float duration) {
    if (!mixer) {
        return;
    }
    // Checked first so that no tween is started for a name the mixer does not have.
    if (!mixer->HasParameter(param)) {
        // The mixer reports the unknown name (once per name); nothing changes.
        mixer->SetParameter(param, val);
        return;
    }
    // The two callbacks hold the mixer weakly and do not keep it alive. Once it is gone, reading
    // gives 0 and writing does nothing.
    std::weak_ptr<AudioMixer> weak = mixer.Shared();
    // The mixer is the tween's target, whichever parameter is moved; ResetParameter relies on this
    // to find the tweens.
    GetWorld().Get<Tweens>().To<float>(
        mixer.Shared(),
        [weak, param] {
            auto m = weak.lock();
            return m ? m->GetParameter(param).value_or(0.0f) : 0.0f;
        },
        [weak, param](float v) {
            if (auto m = weak.lock()) {
                m->SetParameter(param, v);
            }
        },
        val, duration);
}

void AudioManager::FadeParameter(const std::string& param, float val, float duration) {
    TweenParameter(param, val, duration);
}

void AudioManager::ResetParameter(const std::string& /*param*/, float /*val*/) {
    if (mixer) {
        // Kills by target, so this also completes fades begun by SetSyncedMix and SetAmbienceMix,
        // not just those of one parameter.
        GetWorld().Get<Tweens>().Kill(mixer.Shared(), true);
    }
}

void AudioManager::SetSyncedMix(float a1, float a2, float a3, float a4, float duration) {
    const float values[] = {a1, a2, a3, a4};
    for (int i = 0; i < 4; ++i) {
        // Parameter names count from 1 while the index counts from 0: a1 goes to "sync1vol" and a4
        // to "sync4vol".
        TweenParameter("sync" + std::to_string(i + 1) + "vol", values[i], duration);
    }
}

void AudioManager::SetAmbienceMix(float a1, float a2, float a3, float a4, float a5) {
    const float values[] = {a1, a2, a3, a4, a5};
    for (int i = 0; i < 5; ++i) {
        TweenParameter("ambience" + std::to_string(i + 1) + "vol", values[i], AmbienceFadeSeconds);
    }
}

// Only stores the settings; the next OnFrame makes the first write. A parameter driven before
// keeps the last value written to it, as nothing here puts it back.
void AudioManager::AssignLFO(const std::string& param, float freq, float depth) {
    lfoParam = param;
    lfoFreq = freq;
    lfoDepth = depth;
    lfoSwitch = true;
}

// Works at once, without fades. The synced and ambience volume parameters are left as they are, so
// a caller that wants another mix must set it separately.
void AudioManager::Init() {
    for (const std::vector<Ref<AudioSource>>* pool : {&_musicBuffer, &_sfxBuffer}) {
        for (const Ref<AudioSource>& slot : *pool) {
            if (slot) {
                slot->Stop();
                slot->Clip = AssetRef<AudioClip>();
            }
        }
    }
    if (mixer) {
        mixer->SetParameter("ambience1verbroom", ReverbOff);
        mixer->SetParameter("ambience2verbroom", ReverbOff);
    }
    // Stops the writes from OnFrame; the parameter stays at its last value, and lfoParam, lfoFreq
    // and lfoDepth are kept.
    lfoSwitch = false;
}

} // namespace pw::game
