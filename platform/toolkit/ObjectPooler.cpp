/*
 * Keeps a set of clones that are reused by switching them active and inactive. The first frame or
 * an earlier request reaches FillObjectPool, which runs the derived class's Fill once; Fill adds
 * clones through AddPooled, which puts them under the container and records them in _objects.
 * Being inactive is what marks an object as free, so no separate free list is kept.
 */
#include "platform/toolkit/ObjectPooler.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace pw::toolkit {

PW_COMPONENT(ObjectPooler, Component)

void ObjectPooler::Describe(TypeBuilder<ObjectPooler>& t) {
    t.Method("ClearPool", &ObjectPooler::ClearPool).Method("FillObjectPool", &ObjectPooler::FillObjectPool);
}

void ObjectPooler::OnFirstFrame() {
    FillObjectPool();
}

void ObjectPooler::OnDestroy() {
    // The container is not a child of this object, so it is destroyed explicitly. Calling
    // Container() here would create one for a pool that never had any.
    if (Object* container = _container.Get()) {
        GetWorld().Destroy(container);
    }
}

void ObjectPooler::FillObjectPool() {
    if (_filled) {
        return;
    }
    // Set before Fill runs, so a nested call returns at once instead of cloning a second set.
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
    // During FillObjectPool the container is already inactive, so this switch only matters for
    // clones added outside it.
    if (wasActive) {
        container->SetActive(false);
    }
    Object* clone = GetWorld().Clone(*templ, container);
    if (clone != nullptr) {
        // Must happen before the container is switched back on, or the clone would come into play
        // with it.
        clone->SetActive(false);
        _objects.emplace_back(clone);
    }
    if (wasActive) {
        container->SetActive(true);
    }
    return clone;
}

} // namespace pw::toolkit
