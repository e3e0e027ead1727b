#pragma once

#include "game/minigames/runner/Spawner.h"

namespace pw::game {

// Lays objects one after the other along x: once the last one's far edge has passed the
// spawner's x, the next one is spawned with a gap (drawn between MinimumGap.x and MaximumGap.x)
// after it, so rows of ground or scenery run on without holes. The row starts from
// StartingObject when set and nothing was spawned yet (or the last spawned one left play).
class DistanceSpawner : public Spawner {
    PW_TYPE(DistanceSpawner)
public:
    Vec3 MinimumGap{0.0f};
    Vec3 MaximumGap{0.0f};
    // The first piece of the row, placed in the scene; optional.
    Ref<Object> StartingObject;

    static void Describe(TypeBuilder<DistanceSpawner>& t);

    void OnFrame() override;

private:
    Object* Previous() const;
    Ref<Object> _last;
    float _gap = 0.0f;
};

} // namespace pw::game
