#include "platform/input/Pressables.h"

#include <algorithm>
#include <utility>

namespace pw {

void Pressables::Join(Component& component) {
    std::vector<Component*>& all = component.GetWorld().Get<Pressables>()._all;
    if (std::ranges::find(all, &component) == all.end()) {
        all.push_back(&component);
    }
}

void Pressables::Leave(Component& component) {
    // While the world is torn down the registry may be gone before the last component.
    if (Pressables* self = component.GetWorld().Find<Pressables>()) {
        std::erase(self->_all, &component);
    }
}

void SortInHierarchyOrder(World& world, std::vector<Object*>& objects) {
    // Where an object stands in the walk: its scene's place among the loaded ones, then the
    // sibling index of each object from its root down to it.
    const std::vector<Scene*> scenes = world.Scenes().Loaded();
    std::vector<std::pair<std::vector<int>, Object*>> keyed;
    keyed.reserve(objects.size());
    for (Object* o : objects) {
        std::vector<int> key;
        for (const Object* up = o; up != nullptr; up = up->Parent()) {
            key.push_back(up->SiblingIndex());
        }
        const auto scene = std::ranges::find(scenes, o->GetScene());
        key.push_back(static_cast<int>(scene - scenes.begin()));
        std::ranges::reverse(key);
        keyed.emplace_back(std::move(key), o);
    }
    std::ranges::sort(keyed, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        objects[i] = keyed[i].second;
    }
}

std::vector<Object*> Pressables::Objects(const std::function<bool(const Component&)>& take,
                                         const Object* below) const {
    std::vector<Object*> objects;
    for (Component* c : _all) {
        Object& o = c->GetObject();
        if ((below == nullptr || (&o != below && o.IsChildOf(below))) &&
            std::ranges::find(objects, &o) == objects.end() && take(*c)) {
            objects.push_back(&o);
        }
    }
    SortInHierarchyOrder(_world, objects);
    return objects;
}

} // namespace pw
