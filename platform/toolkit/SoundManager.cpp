/*
 * Keeps one background music source looping at a time; the mute setting is applied before the
 * source plays, and later changes reach the current source through the stored reference.
 */
#include "platform/toolkit/SoundManager.h"

#include "platform/sound/AudioSource.h"

namespace pw::toolkit {

void SoundManager::PlayBackgroundMusic(AudioSource& source) {
    if (AudioSource* old = _music.Get(); old != nullptr && old != &source) {
        old->Stop();
    }
    _music = Ref<AudioSource>(&source);
    source.Loop = true;
    source.Mute = !Settings.MusicOn;
    source.Play();
}

void SoundManager::SetMusicOn(bool on) {
    Settings.MusicOn = on;
    if (AudioSource* music = _music.Get()) {
        music->Mute = !on;
    }
}

} // namespace pw::toolkit
