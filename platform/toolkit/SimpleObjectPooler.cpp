/*
 * Keeps clones of one template and hands out the first inactive one, cloning another only when
 * none is free and the pool may still grow.
 */
#include "platform/toolkit/SimpleObjectPooler.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace pw::toolkit {

PW_COMPONENT(SimpleObjectPooler, ObjectPooler)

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
    // With PoolCanExpand off, the 0 keeps a negative PoolSize from becoming a huge unsigned
    // capacity.
    _objects.reserve(static_cast<std::size_t>(std::max(PoolSize, PoolCanExpand ? MaximumPoolSize : 0)));
    for (int i = 0; i < PoolSize; ++i) {
        AddPooled(GameObjectToPool);
    }
}

Object* SimpleObjectPooler::GetPooledObject() {
    FillObjectPool();
    for (const Ref<Object>& o : _objects) {
        // The object is returned still inactive, so another call before it is activated finds the
        // same one.
        if (Object* object = o.Get(); object != nullptr && !object->ActiveSelf()) {
            return object;
        }
    }
    if (PoolCanExpand && static_cast<int>(_objects.size()) < MaximumPoolSize) {
        return AddPooled(GameObjectToPool);
    }
    return nullptr;
}

} // namespace pw::toolkit
