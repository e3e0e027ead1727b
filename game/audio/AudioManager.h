#pragma once

#include "game/audio/AudioType.h"
#include "game/audio/StepNoticeFollower.h"
#include "platform/core/Component.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioMixer.h"
#include "platform/sound/AudioSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pw::game {

// The game's one owner of playing sound. It keeps two fixed pools of sound sources on its own
// object, effects and music, and gives each play request the first idle source of the pool; a
// request that finds every source busy is dropped without a message. Sources are found again by
// the exact name of the clip they hold. It plays a random page-turn sound on every forward story
// step, the voice of a dialogue bubble while its text types, and drives the mixer's exposed
// parameters (layer and ambience volumes, fades, a sine LFO).
//
// The manager does not survive scene loads by itself: put it in a scene that stays loaded, or on
// an object marked to survive. Scene components and bubbles reach it through `instance`.
class AudioManager : public Component {
    PW_TYPE(AudioManager)
public:
    // The registered manager: the first one created; empty once it is destroyed, until the next
    // one is created. A later manager destroys its own object while this one lives.
    static Ref<AudioManager> instance;

    // The game's mixer. Groups used by name: "Panels" (page turns), "Bubbles" (voices), "Sync 1"..
    // (layered music), "Ambience 1".. (ambience); parameters "sync1vol".."sync4vol",
    // "ambience1vol".."ambience5vol", "ambience1verbroom", "ambience2verbroom".
    AssetRef<AudioMixer> mixer;
    // Sources in the effects pool; default 8.
    int sfxBufferSize = 8;
    // Sources in the music pool (all looping); default 4.
    int musicBufferSize = 4;
    // Page-turn sounds; one is picked at random for each forward step.
    std::vector<AssetRef<AudioClip>> panelSoundClips;
    // The voice clip of each bubble audio type.
    AssetRef<AudioClip> girlTalk;
    AssetRef<AudioClip> girlThought;
    AssetRef<AudioClip> monster;
    AssetRef<AudioClip> computer;
    AssetRef<AudioClip> doorBuzzer;
    AssetRef<AudioClip> crowd;
    AssetRef<AudioClip> other;
    // LFO angular frequency, radians per second; default 0.
    float lfoFreq = 0.0f;
    // LFO depth: the parameter swings by this much around 1; default 0.
    float lfoDepth = 0.0f;
    // The exposed mixer parameter the LFO drives.
    std::string lfoParam;
    // Whether the LFO writes its parameter each frame; default off.
    bool lfoSwitch = false;

    AudioManager();
    static void Describe(TypeBuilder<AudioManager>& t);

    // Effects, on the effects pool. Start now: loop flag, clip, group, volume, pitch 1.
    void PlaySFX(const AssetRef<AudioClip>& clip, float vol, const AudioMixerGroup& group, bool loop);
    // As PlaySFX, scheduled on the audio clock delay seconds from now.
    void PlayDelayedSFX(const AssetRef<AudioClip>& clip, float vol, const AudioMixerGroup& group, bool loop,
                        float delay);
    void PlayPitchedSFX(const AssetRef<AudioClip>& clip, float vol, float pitch, const AudioMixerGroup& group,
                        bool loop);
    // Every effect source holding a clip of that name.
    void StopSFX(const std::string& clip);
    void UnloadSFX(const std::string& clip);
    // Volume tween to value over duration seconds.
    void FadeSFX(const std::string& clip, float duration, float value);
    // A random page-turn clip at volume 1 on "Panels", not looped.
    void PlayPanelSound();
    // After delay seconds plays the type's voice on "Bubbles", looped, and after time more
    // seconds stops every effect source holding a clip of that name. A clip named
    // "sfx_doorBuzzer" plays once instead and is never cut.
    void PlayTextSound(AudioType type, float delay, float time);

    // Music, on the music pool (music sources loop).
    void PlayMusic(const AssetRef<AudioClip>& clip, float vol, const AudioMixerGroup& group);
    // Volume 1, starting at the absolute audio-clock time (seconds).
    void PlaySyncedMusic(const AssetRef<AudioClip>& clip, const AudioMixerGroup& group, double time);
    // Stops only the first music source holding a clip of that name.
    void StopMusic(const std::string& clip);
    // Every music source fades to 0 over fadeTime seconds and stops then.
    void StopAllMusic(float fadeTime);
    void UnloadMusic(const std::string& clip);

    // Mixer.
    // The mixer's group of that name; an empty group (straight to the output) when unknown.
    AudioMixerGroup FindGroup(const std::string& group) const;
    // Tweens the exposed parameter from its current value to val over duration seconds.
    void FadeParameter(const std::string& param, float val, float duration);
    // Completes every running tween of the mixer (each parameter jumps to its end value); the
    // arguments are not used.
    void ResetParameter(const std::string& param, float val);
    // Tweens "sync1vol".."sync4vol" over duration seconds.
    void SetSyncedMix(float a1, float a2, float a3, float a4, float duration);
    // Tweens "ambience1vol".."ambience5vol" over 1 second each.
    void SetAmbienceMix(float a1, float a2, float a3, float a4, float a5);
    // Sets the LFO's parameter, frequency and depth, and switches it on.
    void AssignLFO(const std::string& param, float freq, float depth);
    // Stops and empties every source, turns the reverbs of ambience 1 and 2 off (-10000) at once
    // and switches the LFO off.
    void Init();

    // The voice clip of an audio type (girlTalk for values outside the list).
    const AssetRef<AudioClip>& VoiceClip(AudioType type) const;
    // The pools, in pool order; empty slots until the first frame.
    const std::vector<Ref<AudioSource>>& SfxBuffer() const { return _sfxBuffer; }
    const std::vector<Ref<AudioSource>>& MusicBuffer() const { return _musicBuffer; }
    // The last LFO value (1 before the first frame).
    float LfoValue() const { return _lfoVal; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    AudioSource* FreeSfx() const;
    // The first idle effect source, set up to play the clip; nullptr when every source is busy.
    AudioSource* PrepareSfx(const AssetRef<AudioClip>& clip, float vol, float pitch,
                            const AudioMixerGroup& group, bool loop);
    int FreeMusic() const;
    // Readies a pool source for a new sound: leftover volume fades of its last sound end.
    void Reuse(AudioSource& source);
    void StepChanged(int oldStep, int newStep);
    Routine TextSound(AssetRef<AudioClip> clip, float delay, float time);
    Routine StopMusicAfter(int slot, std::uint32_t use, float seconds);
    void TweenParameter(const std::string& param, float val, float duration);

    std::vector<Ref<AudioSource>> _sfxBuffer;
    std::vector<Ref<AudioSource>> _musicBuffer;
    // Counts the plays of each music source, so a delayed stop leaves a newer sound alone.
    std::vector<std::uint32_t> _musicUses;
    float _lfoVal = 1.0f;
    bool _duplicate = false;
    StepNoticeFollower _steps;
};

} // namespace pw::game
