#pragma once

#include "platform/core/Reflection.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioMixerGroup.h"

namespace pw::game {

// One clip of a scene's music or effects list, with how to play it. Entries are found by the
// exact name of their clip.
//   {"group": "mixers/Game.json#Panels", "eventClip": "sounds/sfx_door.wav", "volume": 0.8}
struct AudioEvent {
    // Output group; empty (default) sends the sound straight to the output.
    AudioMixerGroup group;
    AssetRef<AudioClip> eventClip;
    // Play volume 0..1; default 1.
    float volume = 1.0f;
    // Play looped; default false.
    bool loop = false;

    // Whether the entry holds a clip of exactly that name.
    bool Matches(const std::string& clipName) const { return eventClip && eventClip->IsNamed(clipName); }

    static void Describe(RecordBuilder<AudioEvent>& r) {
        r.Field("group", &AudioEvent::group)
            .Field("eventClip", &AudioEvent::eventClip)
            .Field("volume", &AudioEvent::volume)
            .Field("loop", &AudioEvent::loop);
    }
};

} // namespace pw::game
