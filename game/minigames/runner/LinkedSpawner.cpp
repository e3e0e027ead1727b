/*
 * Lays pieces end to end along x, starting from the spawner's own position. A frame measures where
 * the last piece ends, asks the inherited Spawn for another while that end is too near the first
 * character, and moves the new piece so that it begins there.
 */
#include "game/minigames/runner/LinkedSpawner.h"

#include "platform/toolkit/ObjectBounds.h"
#include "platform/toolkit/PlayableCharacter.h"
#include "platform/toolkit/RunLevel.h"

namespace pw::game {

PW_COMPONENT(LinkedSpawner, Spawner)

void LinkedSpawner::Describe(TypeBuilder<LinkedSpawner>& t) {
    t.Field("SpawnDistanceFromPlayer", &LinkedSpawner::SpawnDistanceFromPlayer);
}

void LinkedSpawner::OnFrame() {
    toolkit::RunLevel* level = toolkit::RunLevel::Current();
    if (level == nullptr || level->Characters().empty()) {
        return;
    }
    float playerX = level->Characters().front()->GetObject().Position().x;
    // A pool holds a bounded number of pieces: at most that many spawns a frame.
    for (int guard = 0; guard < 64; ++guard) {
        Object* last = _last.Get();
        // A piece that went back to its pool no longer marks the end, so the chain starts anew at
        // the spawner.
        if (last != nullptr && !last->ActiveInHierarchy()) {
            last = nullptr;
        }
        float end = last != nullptr ? toolkit::ObjectBounds::Of(*last).Max().x : GetObject().Position().x;
        if (last != nullptr && end >= playerX + SpawnDistanceFromPlayer) {
            return;
        }
        Object* next = Spawn(GetObject().Position());
        if (next == nullptr) {
            return;
        }
        if (last != nullptr) {
            // With end 12 and a new piece spanning -2 to 2, the shift is 14 and the piece spans 12
            // to 16.
            float shift = end - toolkit::ObjectBounds::Of(*next).Min().x;
            next->SetPosition(next->Position() + Vec3(shift, 0.0f, 0.0f));
        }
        _last = Ref<Object>(next);
    }
}

} // namespace pw::game
