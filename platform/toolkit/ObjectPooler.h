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

} // namespace pw::toolkit
