#pragma once

#include "game/audio/AudioEvent.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace pw::game {

// A scene's music: names the scene's music clips and forwards play, stop, fade and mix requests
// of the scene's state machines and UI events to the audio manager. Without an audio manager
// every operation does nothing.
class SceneMusic : public Component {
    PW_TYPE(SceneMusic)
public:
    // The scene's music clips.
    std::vector<AudioEvent> musicClips;
    // Loops started together by StartSyncedMusic; layer i (from 1) plays on the group "Sync i".
    std::vector<AssetRef<AudioClip>> syncedLayers;
    // Seconds ahead of the audio clock at which the synchronised start is placed; default 0.5.
    double bufferTime = 0.5;

    static void Describe(TypeBuilder<SceneMusic>& t);

    // Plays every entry whose clip has that name, with its volume and group.
    void SendMusic(const std::string& clipName);
    void StopMusic(const std::string& clip);
    void StopAllMusic(float fadetime);
    void FadeParameter(const std::string& param, float val, float duration);
    void ResetParameter(const std::string& param, float val);
    void LFOAssign(const std::string& param, float freq, float depth);
    void LFODeactivate();
    // Starts every synchronised layer at one audio-clock instant, bufferTime seconds from now.
    void StartSyncedMusic();
    void SetSyncedMix(float a1, float a2, float a3, float a4, float duration);
    void UnloadMusic(const std::string& clip);
};

} // namespace pw::game
