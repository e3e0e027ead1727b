#pragma once

#include "platform/toolkit/ObjectPooler.h"

#include <vector>

namespace pw::toolkit {

// One template of a multiple object pool. Entries that are not Enabled hand out nothing.
struct MultipleObjectPoolerObject {
    AssetRef<Template> GameObjectToPool;
    int PoolSize = 10;
    bool Enabled = true;

    static void Describe(RecordBuilder<MultipleObjectPoolerObject>& r) {
        r.Field("GameObjectToPool", &MultipleObjectPoolerObject::GameObjectToPool)
            .Field("PoolSize", &MultipleObjectPoolerObject::PoolSize)
            .Field("Enabled", &MultipleObjectPoolerObject::Enabled);
    }
};

// A pool of several templates: each call picks one enabled entry (at random, or in turn when
// Sequential) and hands out a free object of it, trying the other enabled entries in order when
// that one is dry.
class MultipleObjectPooler : public ObjectPooler {
    PW_TYPE(MultipleObjectPooler)
public:
    std::vector<MultipleObjectPoolerObject> Pool;
    bool Sequential = false;

    static void Describe(TypeBuilder<MultipleObjectPooler>& t);
    Object* GetPooledObject() override;

protected:
    void Fill() override;

private:
    Object* FreeOf(std::size_t entry);
    // _entryOf[i]: the entry that pooled object i was cloned from.
    std::vector<std::size_t> _entryOf;
    std::size_t _next = 0;
};

} // namespace pw::toolkit
