#pragma once

#include "platform/toolkit/ObjectPooler.h"

namespace pw::toolkit {

// A pool of one template.
class SimpleObjectPooler : public ObjectPooler {
    PW_TYPE(SimpleObjectPooler)
public:
    AssetRef<Template> GameObjectToPool;
    // Objects cloned at start; default 20.
    int PoolSize = 20;
    // Whether a dry pool clones one more; default false.
    bool PoolCanExpand = false;
    // The most objects an expanding pool holds; default 100.
    int MaximumPoolSize = 100;

    static void Describe(TypeBuilder<SimpleObjectPooler>& t);
    Object* GetPooledObject() override;

protected:
    void Fill() override;
};

} // namespace pw::toolkit
