/*
 * Bridges the scene's registered method calls to the shared AudioManager. Each operation looks up
 * AudioManager::instance at the moment of the call and drops the request when there is none, so
 * nothing is cached or queued here. The stop, fade and mix calls pass their arguments straight on,
 * while SendMusic first resolves a name against musicClips and StartSyncedMusic works out a common
 * start time and a mixer group for each layer.
 */
#include "game/audio/SceneMusic.h"

#include "game/audio/AudioManager.h"
#include "platform/core/World.h"
#include "platform/sound/SoundEngine.h"

namespace pw::game {

PW_COMPONENT(SceneMusic, Component)

void SceneMusic::Describe(TypeBuilder<SceneMusic>& t) {
    t.Field("musicClips", &SceneMusic::musicClips)
        .Field("syncedLayers", &SceneMusic::syncedLayers)
        .Field("bufferTime", &SceneMusic::bufferTime);
    t.Method("SendMusic", &SceneMusic::SendMusic)
        .Method("StopMusic", &SceneMusic::StopMusic)
        .Method("StopAllMusic", &SceneMusic::StopAllMusic)
        .Method("FadeParameter", &SceneMusic::FadeParameter)
        .Method("ResetParameter", &SceneMusic::ResetParameter)
        .Method("LFOAssign", &SceneMusic::LFOAssign)
        .Method("LFODeactivate", &SceneMusic::LFODeactivate)
        .Method("StartSyncedMusic", &SceneMusic::StartSyncedMusic)
        .Method("SetSyncedMix", &SceneMusic::SetSyncedMix)
        .Method("UnloadMusic", &SceneMusic::UnloadMusic);
}

void SceneMusic::SendMusic(const std::string& clipName) {
    AudioManager* manager = AudioManager::instance.Get();
    if (manager == nullptr) {
        return;
    }
    // The loop does not stop at the first match: two entries for the same clip lead to two
    // PlayMusic calls, each with its own volume and group.
    for (const AudioEvent& entry : musicClips) {
        if (entry.Matches(clipName)) {
            manager->PlayMusic(entry.eventClip, entry.volume, entry.group);
        }
    }
}

// The name goes to the manager without a look at musicClips, so it need not belong to one of this
// scene's entries.
void SceneMusic::StopMusic(const std::string& clip) {
    if (AudioManager* manager = AudioManager::instance.Get()) {
        manager->StopMusic(clip);
    }
}

void SceneMusic::StopAllMusic(float fadetime) {
    if (AudioManager* manager = AudioManager::instance.Get()) {
        manager->StopAllMusic(fadetime);
    }
}

void SceneMusic::FadeParameter(const std::string& param, float val, float duration) {
    if (AudioManager* manager = AudioManager::instance.Get()) {
        manager->FadeParameter(param, val, duration);
    }
}

void SceneMusic::ResetParameter(const std::string& param, float val) {
    if (AudioManager* manager = AudioManager::instance.Get()) {
        manager->ResetParameter(param, val);
    }
}

void SceneMusic::LFOAssign(const std::string& param, float freq, float depth) {
    if (AudioManager* manager = AudioManager::instance.Get()) {
        manager->AssignLFO(param, freq, depth);
    }
}

void SceneMusic::LFODeactivate() {
    if (AudioManager* manager = AudioManager::instance.Get()) {
        // Only the switch is cleared; the parameter, frequency and depth given to LFOAssign are
        // not touched from here.
        manager->lfoSwitch = false;
    }
}

void SceneMusic::StartSyncedMusic() {
    AudioManager* manager = AudioManager::instance.Get();
    if (manager == nullptr) {
        return;
    }
    // Computed once before the loop so that the layers share it: at clock time 12.0 with
    // bufferTime 0.5, each is given 12.5. The lead has to outlast the loop, or the last layers
    // would be handed a time already past.
    const double start = GetWorld().Get<SoundEngine>().AudioTime() + bufferTime;
    for (std::size_t i = 0; i < syncedLayers.size(); ++i) {
        // The group follows the position in the list, so reordering syncedLayers also moves the
        // clips to other groups.
        manager->PlaySyncedMusic(syncedLayers[i], manager->FindGroup("Sync " + std::to_string(i + 1)), start);
    }
}

void SceneMusic::SetSyncedMix(float a1, float a2, float a3, float a4, float duration) {
    if (AudioManager* manager = AudioManager::instance.Get()) {
        manager->SetSyncedMix(a1, a2, a3, a4, duration);
    }
}

void SceneMusic::UnloadMusic(const std::string& clip) {
    if (AudioManager* manager = AudioManager::instance.Get()) {
        manager->UnloadMusic(clip);
    }
}

} // namespace pw::game
