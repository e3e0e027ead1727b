#pragma once

#include "game/minigames/runner/Spawner.h"

namespace pw::game {

// Spawns at its own position plus a random offset after a random interval; the interval counts
// only while the run is in progress when OnlySpawnWhileGameInProgress is set.
class TimedSpawner : public Spawner {
    PW_TYPE(TimedSpawner)
public:
    // Seconds between two spawns, drawn between these; default 1 and 2.
    float MinSpawnTime = 1.0f;
    float MaxSpawnTime = 2.0f;
    // Offset from the spawner's position, drawn per axis between these; default zero.
    Vec3 MinimumSpawnOffset{0.0f};
    Vec3 MaximumSpawnOffset{0.0f};

    static void Describe(TypeBuilder<TimedSpawner>& t);

    void OnEnable() override;
    void OnFrame() override;

private:
    void DrawInterval();
    float _elapsed = 0.0f;
    float _interval = 1.0f;
};

} // namespace pw::game
