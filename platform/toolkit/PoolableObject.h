#pragma once

#include "platform/toolkit/ObjectBounds.h"

#include <functional>
#include <utility>
#include <vector>

namespace pw::toolkit {

// An object that lives in an object pool: taken out (activated) by a spawner, given back by
// ReturnToPool (deactivated, so the pool can hand it out again). Spawners raise the spawn-complete
// callbacks once the object is placed.
class PoolableObject : public ObjectBounds {
    PW_TYPE(PoolableObject)
public:
    // Seconds after which a spawned object returns itself; 0 (default) keeps it until told.
    float LifeTime = 0.0f;

    static void Describe(TypeBuilder<PoolableObject>& t);

    void ReturnToPool();

    // Callbacks are called in the order added; one removed during the call is not called.
    int AddSpawnCompleteListener(std::function<void()> listener);
    void RemoveSpawnCompleteListener(int id);
    void TriggerOnSpawnComplete();
    std::size_t SpawnCompleteListenerCount() const { return _listeners.size(); }

    void OnEnable() override;
    void OnFrame() override;

private:
    std::vector<std::pair<int, std::function<void()>>> _listeners;
    int _nextId = 1;
    double _returnAt = 0.0;
};

} // namespace pw::toolkit
