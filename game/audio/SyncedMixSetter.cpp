/*
 * Holds a preset mix and hands it unchanged to the AudioManager each time Set is called. The
 * manager is looked up on each call, so one that appears later is still found.
 */
#include "game/audio/SyncedMixSetter.h"

#include "game/audio/AudioManager.h"

namespace pw::game {

PW_COMPONENT(SyncedMixSetter, Component)

void SyncedMixSetter::Describe(TypeBuilder<SyncedMixSetter>& t) {
    t.Field("a1", &SyncedMixSetter::a1)
        .Field("a2", &SyncedMixSetter::a2)
        .Field("a3", &SyncedMixSetter::a3)
        .Field("a4", &SyncedMixSetter::a4)
        .Field("duration", &SyncedMixSetter::duration);
    t.Method("Set", &SyncedMixSetter::Set);
}

void SyncedMixSetter::Set() {
    if (AudioManager* manager = AudioManager::instance.Get()) {
        manager->SetSyncedMix(a1, a2, a3, a4, duration);
    }
}

} // namespace pw::game
