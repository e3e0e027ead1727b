#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw::toolkit {
class ObjectPooler;
}

namespace pw::game {

// Takes objects from the object pooler on its own object and puts them in play: scaled and
// turned at random within its limits, placed, activated, their spawn-complete callbacks raised
// and their ReactivateOnSpawn children switched back on. The timed, distance and linked spawners
// derive from it and decide when and where.
class Spawner : public Component {
    PW_TYPE(Spawner)
public:
    // Local scale drawn between these; default (1, 1, 1) both.
    Vec3 MinimumSize{1.0f};
    Vec3 MaximumSize{1.0f};
    // One uniform scale drawn between MinimumSize.x and MaximumSize.x; default false.
    bool PreserveRatio = false;
    // Euler angles in degrees drawn per axis between these; default zero.
    Vec3 MinimumRotation{0.0f};
    Vec3 MaximumRotation{0.0f};
    bool Spawning = true;
    bool OnlySpawnWhileGameInProgress = true;
    // Seconds after creation before the first spawn; default 0.
    float InitialDelay = 0.0f;

    static void Describe(TypeBuilder<Spawner>& t);

    // The object put in play, or nullptr when nothing was spawned.
    virtual Object* Spawn(Vec3 spawnPosition, bool triggerObjectActivation = true);
    toolkit::ObjectPooler* Pooler() const;

    void OnCreate() override;

protected:
    // Whether the run and the spawner's own switches allow a spawn now.
    bool CanSpawn() const;

private:
    Ref<toolkit::ObjectPooler> _objectPooler;
    double _startTime = 0.0;
};

} // namespace pw::game
