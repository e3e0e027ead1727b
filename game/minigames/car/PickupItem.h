#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"

namespace pw::game {

// A simpler crossing item driven by tweens alone: it waits at y = 7 at a random x in
// [-6.2, 6.2], then runs down to world y = -7 at a steady speed and starts over.
class PickupItem : public Component {
    PW_TYPE(PickupItem)
public:
    // Seconds of the wait before each run, plus a random part in [0, _respawnWaitOffset].
    float _respawnWaitTime = 1.0f;
    float _respawnWaitOffset = 1.0f;
    // Seconds of each run, plus a random part in [0, _runTimeOffset].
    float _runTime = 2.0f;
    float _runTimeOffset = 1.0f;
    // Extra seconds before the first run only; default 0.
    float _startDelayTime = 0.0f;

    static void Describe(TypeBuilder<PickupItem>& t);

    // Stops the run and starts a new crossing.
    void PickedUp();
    // Restores the first-run delay and starts a new crossing.
    void ResetLevel();

    void OnFirstFrame() override;

private:
    Routine Respawn();
    void Run();
    void StartRespawn();

    float _cachedStartDelay = 0.0f;
    [[maybe_unused]] bool _isRunning = false; // kept for the item's state, not read yet
    Ref<Rigidbody2D> _rigidBody;
};

} // namespace pw::game
