/*
 * Times a pooled object's return and tells listeners when its spawn is complete.
 */
#include "platform/toolkit/PoolableObject.h"

#include "platform/core/World.h"

#include <algorithm>

namespace pw::toolkit {

PW_COMPONENT(PoolableObject, ObjectBounds)

void PoolableObject::Describe(TypeBuilder<PoolableObject>& t) {
    t.Field("LifeTime", &PoolableObject::LifeTime);
    t.Method("ReturnToPool", &PoolableObject::ReturnToPool);
}

void PoolableObject::ReturnToPool() {
    GetObject().SetActive(false);
}

int PoolableObject::AddSpawnCompleteListener(std::function<void()> listener) {
    int id = _nextId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void PoolableObject::RemoveSpawnCompleteListener(int id) {
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

void PoolableObject::TriggerOnSpawnComplete() {
    // Walk by index and id: a callback may remove itself or others.
    for (std::size_t i = 0; i < _listeners.size(); ++i) {
        int id = _listeners[i].first;
        // A copy, because a callback that removes its own entry would otherwise destroy the
        // function while it runs.
        std::function<void()> fn = _listeners[i].second;
        if (fn) {
            fn();
        }
        // With ids 1, 2, 3, when 2 removes itself, 3 moves to index 1; stepping back makes the
        // loop visit it. At index 0 the unsigned i wraps and ++i brings it back to 0.
        if (i < _listeners.size() && _listeners[i].first != id) {
            --i;
        }
    }
}

void PoolableObject::OnEnable() {
    // Set at each activation, so a reused object gets a full life: enabled at 12 with LifeTime 3,
    // it returns at 15.
    _returnAt = GetWorld().GetTime().GameTime + LifeTime;
}

void PoolableObject::OnFrame() {
    if (LifeTime > 0.0f && GetWorld().GetTime().GameTime >= _returnAt) {
        ReturnToPool();
    }
}

} // namespace pw::toolkit
