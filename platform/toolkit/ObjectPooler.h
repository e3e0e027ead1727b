#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace pw::toolkit {

// The base of the object pools. A pool clones its templates once, on its first frame or first use (inactive,
// under a container object of its own), and hands out inactive ones; nothing is allocated per
// spawn once it is warmed up. A pool that runs dry hands out nothing, unless it may grow, and
// then only up to its maximum size.
class ObjectPooler : public Component {
    PW_TYPE(ObjectPooler)
public:
    static void Describe(TypeBuilder<ObjectPooler>& t);

    // An inactive pooled object, or nullptr when the pool is dry.
    virtual Object* GetPooledObject() = 0;
    // Gives every pooled object back (deactivates it), so nothing of the pool is left in play.
    void ClearPool();
    // Clones the pooled objects now, when that has not happened yet.
    void FillObjectPool();
    std::size_t PooledCount() const { return _objects.size(); }
    // How many pooled objects are out (active).
    std::size_t ActiveCount() const;

    void OnFirstFrame() override;
    void OnDestroy() override;

protected:
    virtual void Fill() = 0;
    // Clones one inactive object from templ into the container; nullptr without a template.
    Object* AddPooled(const AssetRef<Template>& templ);
    Object* Container();

    std::vector<Ref<Object>> _objects;
    bool _filled = false;

private:
    Ref<Object> _container;
};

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
