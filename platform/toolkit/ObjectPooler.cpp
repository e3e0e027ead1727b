/*
 * Keeps clones of templates ready so that spawning reuses objects instead of creating them. The
 * base class owns the list, the container and the one-time fill; each pooler supplies Fill, which
 * adds clones through AddPooled, and GetPooledObject, which fills on demand and searches the list.
 * An object's own active flag is the sole record of whether it is in use, so a caller must
 * activate what it gets before asking again, or it may be given the same object twice.
 */
#include "platform/toolkit/ObjectPooler.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace pw::toolkit {

PW_COMPONENT(ObjectPooler, Component)
PW_COMPONENT(SimpleObjectPooler, ObjectPooler)
PW_COMPONENT(MultipleObjectPooler, ObjectPooler)

void ObjectPooler::Describe(TypeBuilder<ObjectPooler>& t) {
    t.Method("ClearPool", &ObjectPooler::ClearPool).Method("FillObjectPool", &ObjectPooler::FillObjectPool);
}

void ObjectPooler::OnFirstFrame() {
    FillObjectPool();
}

void ObjectPooler::OnDestroy() {
    if (Object* container = _container.Get()) {
        GetWorld().Destroy(container);
    }
}

void ObjectPooler::FillObjectPool() {
    if (_filled) {
        return;
    }
    // Set before Fill, so a pool with a missing template logs its error once and is not filled
    // again by later calls.
    _filled = true;
    // Cloned under an inactive container, so no clone is created before it is handed out; the
    // container is switched once for the whole pool.
    Object* container = Container();
    bool wasActive = container->ActiveSelf();
    container->SetActive(false);
    Fill();
    container->SetActive(wasActive);
}

void ObjectPooler::ClearPool() {
    // Objects stay in the list for reuse; references to destroyed ones are empty and are skipped.
    for (const Ref<Object>& o : _objects) {
        if (Object* object = o.Get(); object != nullptr && object->ActiveSelf()) {
            object->SetActive(false);
        }
    }
}

std::size_t ObjectPooler::ActiveCount() const {
    std::size_t count = 0;
    for (const Ref<Object>& o : _objects) {
        if (Object* object = o.Get(); object != nullptr && object->ActiveSelf()) {
            ++count;
        }
    }
    return count;
}

Object* ObjectPooler::Container() {
    if (Object* container = _container.Get()) {
        return container;
    }
    Object* container = GetWorld().CreateObject("[" + GetType().Name + "] " + GetObject().Name(), nullptr,
                                                GetObject().GetScene());
    _container = Ref<Object>(container);
    return container;
}

Object* ObjectPooler::AddPooled(const AssetRef<Template>& templ) {
    if (!templ) {
        return nullptr;
    }
    Object* container = Container();
    bool wasActive = container->ActiveSelf();
    // During a fill the container is already inactive, so nothing is switched per clone; this
    // matters when the pool grows later.
    if (wasActive) {
        container->SetActive(false);
    }
    Object* clone = GetWorld().Clone(*templ, container);
    if (clone != nullptr) {
        // The clone's own flag must be off too: the searches test ActiveSelf, and the container
        // may be switched back on.
        clone->SetActive(false);
        _objects.emplace_back(clone);
    }
    if (wasActive) {
        container->SetActive(true);
    }
    return clone;
}

void SimpleObjectPooler::Describe(TypeBuilder<SimpleObjectPooler>& t) {
    t.Field("GameObjectToPool", &SimpleObjectPooler::GameObjectToPool)
        .Field("PoolSize", &SimpleObjectPooler::PoolSize)
        .Field("PoolCanExpand", &SimpleObjectPooler::PoolCanExpand)
        .Field("MaximumPoolSize", &SimpleObjectPooler::MaximumPoolSize);
}

void SimpleObjectPooler::Fill() {
    if (!GameObjectToPool) {
        Log::Error("SimpleObjectPooler on '" + GetObject().Path() + "': GameObjectToPool is not set");
        return;
    }
    // Makes room for the largest size: with PoolSize 20, expansion on and a maximum of 100 it
    // reserves 100, so growth does not reallocate the list.
    _objects.reserve(static_cast<std::size_t>(std::max(PoolSize, PoolCanExpand ? MaximumPoolSize : 0)));
    for (int i = 0; i < PoolSize; ++i) {
        AddPooled(GameObjectToPool);
    }
}

Object* SimpleObjectPooler::GetPooledObject() {
    FillObjectPool();
    for (const Ref<Object>& o : _objects) {
        if (Object* object = o.Get(); object != nullptr && !object->ActiveSelf()) {
            return object;
        }
    }
    if (PoolCanExpand && static_cast<int>(_objects.size()) < MaximumPoolSize) {
        return AddPooled(GameObjectToPool);
    }
    return nullptr;
}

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
            // _entryOf must grow in step with _objects, as FreeOf reads both by one index; a
            // failed clone adds to neither.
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
        // k counts down over enabled entries only. With entry 1 of three disabled and _next at 3,
        // k is 3 % 2 = 1: entry 0 lowers it to 0, entry 1 is passed over and entry 2 is chosen.
        if (Pool[e].Enabled && k-- == 0) {
            chosen = e;
            break;
        }
    }
    if (Object* object = FreeOf(chosen)) {
        return object;
    }
    // The search starts at entry 0, not after the chosen one, and leaves _next alone, so the turn
    // order does not shift.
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
