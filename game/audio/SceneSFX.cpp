/*
 * Resolves the scene's effect names and ambience list into calls on the shared AudioManager, which
 * is looked up anew for each request. The named sends go through FindEntry and take volume, group
 * and loop flag from the entry; the random and sequential sends index sfxClips directly. Ambience
 * is handled as a whole list, started by position and stopped or unloaded by clip name. The only
 * playback state kept here is _selector, the position of the sequential sends.
 */
#include "game/audio/SceneSFX.h"

#include "game/audio/AudioManager.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace pw::game {

PW_COMPONENT(SceneSFX, Component)

void SceneSFX::Describe(TypeBuilder<SceneSFX>& t) {
    t.Field("sfxClips", &SceneSFX::sfxClips).Field("ambience", &SceneSFX::ambience);
    t.Method("SendSFX", &SceneSFX::SendSFX)
        .Method("SendPitchedSFX", &SceneSFX::SendPitchedSFX)
        .Method("SendSFXDelayed", &SceneSFX::SendSFXDelayed)
        .Method("SendRandomSFX", &SceneSFX::SendRandomSFX)
        .Method("StartAmbience", &SceneSFX::StartAmbience)
        .Method("StopAmbience", &SceneSFX::StopAmbience)
        .Method("UnloadAmbience", &SceneSFX::UnloadAmbience)
        .Method("StopSFX", &SceneSFX::StopSFX)
        .Method("FadeSFX", &SceneSFX::FadeSFX)
        .Method("FadeParameter", &SceneSFX::FadeParameter)
        .Method("AmbienceMix", &SceneSFX::AmbienceMix)
        .Method("Initialise", &SceneSFX::Initialise)
        .Method("SetClipVolumes", &SceneSFX::SetClipVolumes)
        .Method("CompleteMixerTweens", &SceneSFX::CompleteMixerTweens)
        .Method("SendInSequence", &SceneSFX::SendInSequence);
}

// Searches in list order, so when two entries match a name the later one is never reached, unlike
// SceneMusic::SendMusic, which plays each match. Null means no match. The result points into
// sfxClips and is good only until that vector changes, so the callers use it at once and do not
// store it.
const AudioEvent* SceneSFX::FindEntry(const std::string& clipName) const {
    for (const AudioEvent& entry : sfxClips) {
        if (entry.Matches(clipName)) {
            return &entry;
        }
    }
    return nullptr;
}

void SceneSFX::SendSFX(const std::string& clipName) {
    AudioManager* manager = AudioManager::instance.Get();
    const AudioEvent* entry = FindEntry(clipName);
    if (manager != nullptr && entry != nullptr) {
        manager->PlaySFX(entry->eventClip, entry->volume, entry->group, entry->loop);
    }
}

void SceneSFX::SendPitchedSFX(const std::string& clipName, float pitch) {
    AudioManager* manager = AudioManager::instance.Get();
    const AudioEvent* entry = FindEntry(clipName);
    if (manager != nullptr && entry != nullptr) {
        manager->PlayPitchedSFX(entry->eventClip, entry->volume, pitch, entry->group, entry->loop);
    }
}

void SceneSFX::SendSFXDelayed(const std::string& clipName, float delay) {
    AudioManager* manager = AudioManager::instance.Get();
    const AudioEvent* entry = FindEntry(clipName);
    if (manager != nullptr && entry != nullptr) {
        manager->PlayDelayedSFX(entry->eventClip, entry->volume, entry->group, entry->loop, delay);
    }
}

void SceneSFX::SendRandomSFX(int ranPitch) {
    AudioManager* manager = AudioManager::instance.Get();
    if (manager == nullptr || sfxClips.empty()) {
        return;
    }
    // The index is drawn only after the empty check, since an empty list has no valid index.
    const AudioEvent& entry =
        sfxClips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(sfxClips.size())))];
    if (ranPitch <= 0) {
        // The entry's own volume is not read on this branch, so SetClipVolumes has no effect on
        // it; it does affect the pitched branch below.
        manager->PlaySFX(entry.eventClip, 1.0f, entry.group, false);
        return;
    }
    float pitch = Random::Range(0.9f, 1.1f);
    manager->PlayPitchedSFX(entry.eventClip, entry.volume, pitch, entry.group, false);
}

void SceneSFX::StartAmbience() {
    AudioManager* manager = AudioManager::instance.Get();
    if (manager == nullptr) {
        return;
    }
    // The group number comes from the position in the list, so reordering ambience sends the clips
    // to other groups.
    for (std::size_t i = 0; i < ambience.size(); ++i) {
        manager->PlaySFX(ambience[i], 1.0f, manager->FindGroup("Ambience " + std::to_string(i + 1)), true);
    }
}

void SceneSFX::StopAmbience(bool unload) {
    AudioManager* manager = AudioManager::instance.Get();
    if (manager == nullptr) {
        return;
    }
    for (const AssetRef<AudioClip>& clip : ambience) {
        // An empty slot has no name to stop by and must be skipped before Name() is read.
        if (clip) {
            manager->StopSFX(clip->Name());
        }
    }
    // Unloading comes after the whole stop loop, so each clip is asked to stop before its release
    // is requested.
    if (unload) {
        UnloadAmbience();
    }
}

// Requests only the unload and stops nothing itself; StopAmbience with true does both in order.
void SceneSFX::UnloadAmbience() {
    AudioManager* manager = AudioManager::instance.Get();
    if (manager == nullptr) {
        return;
    }
    for (const AssetRef<AudioClip>& clip : ambience) {
        if (clip) {
            manager->UnloadSFX(clip->Name());
        }
    }
}

// The name is passed on without a search of sfxClips, so it need not belong to one of this scene's
// entries.
void SceneSFX::StopSFX(const std::string& clip) {
    if (AudioManager* manager = AudioManager::instance.Get()) {
        manager->StopSFX(clip);
    }
}

void SceneSFX::FadeSFX(const std::string& clip, float duration, float value) {
    if (AudioManager* manager = AudioManager::instance.Get()) {
        manager->FadeSFX(clip, duration, value);
    }
}

void SceneSFX::FadeParameter(const std::string& param, float val, float duration) {
    if (AudioManager* manager = AudioManager::instance.Get()) {
        manager->FadeParameter(param, val, duration);
    }
}

void SceneSFX::AmbienceMix(float a1, float a2, float a3, float a4, float a5) {
    if (AudioManager* manager = AudioManager::instance.Get()) {
        manager->SetAmbienceMix(a1, a2, a3, a4, a5);
    }
}

void SceneSFX::Initialise() {
    if (AudioManager* manager = AudioManager::instance.Get()) {
        manager->Init();
        // Runs after Init so that mixer tweens started by Init, if there are some, are completed
        // too.
        CompleteMixerTweens();
    }
}

// Overwrites the volume stored in each entry without keeping the earlier one. It changes only this
// component's list, so it needs no manager, and the new value counts from the next send that reads
// it.
void SceneSFX::SetClipVolumes(float vol) {
    for (AudioEvent& entry : sfxClips) {
        entry.volume = vol;
    }
}

void SceneSFX::CompleteMixerTweens() {
    AudioManager* manager = AudioManager::instance.Get();
    // The mixer is the key by which its tweens are found, so without one there is nothing to
    // complete.
    if (manager != nullptr && manager->mixer) {
        GetWorld().Get<Tweens>().Complete(manager->mixer.Shared(), false);
    }
}

void SceneSFX::SendInSequence() {
    AudioManager* manager = AudioManager::instance.Get();
    // The size is cast to int before 1 is subtracted: an empty list gives 0 > -1 and returns,
    // whereas the unsigned size would wrap to a huge number and let the call through.
    if (manager == nullptr || _selector > static_cast<int>(sfxClips.size()) - 1) {
        return;
    }
    const AudioEvent& entry = sfxClips[static_cast<std::size_t>(_selector)];
    manager->PlaySFX(entry.eventClip, entry.volume, entry.group, entry.loop);
    // Moves on only after a play request, so a call made while there is no manager does not use up
    // an entry. With three entries, the fourth call finds 3 > 2 and returns.
    ++_selector;
}

} // namespace pw::game
