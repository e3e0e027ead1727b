#pragma once

#include "game/minigames/runner/Spawner.h"

namespace pw::game {

// Keeps a chain of objects ahead of the player: while the end of the last spawned one lies less
// than SpawnDistanceFromPlayer ahead of the level's first character, the next one is spawned
// right at that end. The chain starts at the spawner's position.
class LinkedSpawner : public Spawner {
    PW_TYPE(LinkedSpawner)
public:
    // Units ahead of the player up to which the chain is laid; default 30.
    float SpawnDistanceFromPlayer = 30.0f;

    static void Describe(TypeBuilder<LinkedSpawner>& t);

    void OnFrame() override;

private:
    Ref<Object> _last;
};

} // namespace pw::game
