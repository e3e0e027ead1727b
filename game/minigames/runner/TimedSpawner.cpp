/*
 * Spawns one object each time a randomly drawn interval has passed. Enabling clears the timer and
 * draws the first interval; each expiry draws the next one and passes a random position to the
 * inherited Spawn.
 */
#include "game/minigames/runner/TimedSpawner.h"

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/toolkit/RunManager.h"

namespace pw::game {

PW_COMPONENT(TimedSpawner, Spawner)

void TimedSpawner::Describe(TypeBuilder<TimedSpawner>& t) {
    t.Field("MinSpawnTime", &TimedSpawner::MinSpawnTime)
        .Field("MaxSpawnTime", &TimedSpawner::MaxSpawnTime)
        .Field("MinimumSpawnOffset", &TimedSpawner::MinimumSpawnOffset)
        .Field("MaximumSpawnOffset", &TimedSpawner::MaximumSpawnOffset);
}

void TimedSpawner::DrawInterval() {
    _interval = Random::Range(MinSpawnTime, MaxSpawnTime);
}

void TimedSpawner::OnEnable() {
    _elapsed = 0.0f;
    DrawInterval();
}

void TimedSpawner::OnFrame() {
    if (OnlySpawnWhileGameInProgress) {
        toolkit::RunManager* run = toolkit::RunManager::Instance();
        // CanSpawn makes the same test, but here it also stops the clock, so no time builds up
        // outside a run.
        if (run == nullptr || run->Status() != toolkit::RunStatus::GameInProgress) {
            return;
        }
    }
    _elapsed += static_cast<float>(GetWorld().GetTime().DeltaTime);
    if (_elapsed < _interval) {
        return;
    }
    // Reset before spawning, so a refused spawn also waits out a full new interval. Time beyond
    // the interval is dropped: 1.52 s against 1.5 starts again at 0.
    _elapsed = 0.0f;
    DrawInterval();
    Vec3 offset(Random::Range(MinimumSpawnOffset.x, MaximumSpawnOffset.x),
                Random::Range(MinimumSpawnOffset.y, MaximumSpawnOffset.y),
                Random::Range(MinimumSpawnOffset.z, MaximumSpawnOffset.z));
    Spawn(GetObject().Position() + offset);
}

} // namespace pw::game
