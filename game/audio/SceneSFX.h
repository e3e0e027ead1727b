#pragma once

#include "game/audio/AudioEvent.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace pw::game {

// A scene's effects and ambience: names the scene's effect clips and forwards play, stop, fade
// and mix requests of the scene's state machines and UI events to the audio manager. Without an
// audio manager every operation does nothing.
class SceneSFX : public Component {
    PW_TYPE(SceneSFX)
public:
    // The scene's effect clips.
    std::vector<AudioEvent> sfxClips;
    // Ambience loops; clip i (from 1) plays on the group "Ambience i".
    std::vector<AssetRef<AudioClip>> ambience;

    static void Describe(TypeBuilder<SceneSFX>& t);

    // The first entry whose clip has that name, with its volume, group and loop flag.
    void SendSFX(const std::string& clipName);
    void SendPitchedSFX(const std::string& clipName, float pitch);
    void SendSFXDelayed(const std::string& clipName, float delay);
    // A random entry, not looped: with ranPitch 0 or less at volume 1 and pitch 1, otherwise at
    // its volume and a random pitch in 0.9 ... 1.1.
    void SendRandomSFX(int ranPitch);
    void StartAmbience();
    void StopAmbience(bool unload);
    void UnloadAmbience();
    void StopSFX(const std::string& clip);
    void FadeSFX(const std::string& clip, float duration, float value);
    void FadeParameter(const std::string& param, float val, float duration);
    void AmbienceMix(float a1, float a2, float a3, float a4, float a5);
    // The audio manager's Init, then every running mixer tween jumps to its end (no callbacks).
    void Initialise();
    void SetClipVolumes(float vol);
    void CompleteMixerTweens();
    // Plays the next entry in list order, each at most once in the component's life; after the
    // last entry it does nothing.
    void SendInSequence();

    // The entry SendInSequence plays next.
    int Selector() const { return _selector; }

private:
    const AudioEvent* FindEntry(const std::string& clipName) const;

    int _selector = 0;
};

} // namespace pw::game
