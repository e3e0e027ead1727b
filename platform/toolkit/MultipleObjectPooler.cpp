/*
 * Hands out inactive clones of several templates, picking one enabled entry per request. Fill
 * clones PoolSize objects for each entry, disabled ones included, and notes their entry in
 * _entryOf, which runs parallel to the base class's _objects. GetPooledObject makes sure the pool
 * is filled, picks an entry and has FreeOf look for an inactive clone of it, then of the other
 * enabled entries.
 */
#include "platform/toolkit/MultipleObjectPooler.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace pw::toolkit {

PW_COMPONENT(MultipleObjectPooler, ObjectPooler)

void MultipleObjectPooler::Describe(TypeBuilder<MultipleObjectPooler>& t) {
    t.Field("Pool", &MultipleObjectPooler::Pool).Field("Sequential", &MultipleObjectPooler::Sequential);
}

void MultipleObjectPooler::Fill() {
    for (std::size_t e = 0; e < Pool.size(); ++e) {
        if (!Pool[e].GameObjectToPool) {
            Log::Error("MultipleObjectPooler on '" + GetObject().Path() + "': Pool[" + std::to_string(e) +
                       "].GameObjectToPool is not set");
            continue;
        }
        for (int i = 0; i < Pool[e].PoolSize; ++i) {
            // A failed clone adds nothing to _objects, so it must add nothing to _entryOf either,
            // or FreeOf would match objects to the wrong entry.
            if (AddPooled(Pool[e].GameObjectToPool) != nullptr) {
                _entryOf.push_back(e);
            }
        }
    }
}

Object* MultipleObjectPooler::FreeOf(std::size_t entry) {
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        if (_entryOf[i] != entry) {
            continue;
        }
        if (Object* object = _objects[i].Get(); object != nullptr && !object->ActiveSelf()) {
            return object;
        }
    }
    return nullptr;
}

Object* MultipleObjectPooler::GetPooledObject() {
    FillObjectPool();
    int enabled = 0;
    for (const MultipleObjectPoolerObject& entry : Pool) {
        enabled += entry.Enabled ? 1 : 0;
    }
    if (enabled == 0) {
        return nullptr;
    }
    // The k-th enabled entry, picked at random or in turn.
    int k = Sequential ? static_cast<int>(_next++ % static_cast<std::size_t>(enabled))
                       : Random::Range(0, enabled);
    std::size_t chosen = 0;
    for (std::size_t e = 0; e < Pool.size(); ++e) {
        // With entries 0 and 2 enabled and k = 1, entry 0 lowers k to 0, entry 1 is passed over
        // without counting, and entry 2 is chosen.
        if (Pool[e].Enabled && k-- == 0) {
            chosen = e;
            break;
        }
    }
    // The object is returned still inactive; until the caller activates it, another request can
    // return the same one.
    if (Object* object = FreeOf(chosen)) {
        return object;
    }
    for (std::size_t e = 0; e < Pool.size(); ++e) {
        if (e != chosen && Pool[e].Enabled) {
            if (Object* object = FreeOf(e)) {
                return object;
            }
        }
    }
    return nullptr;
}

} // namespace pw::toolkit
