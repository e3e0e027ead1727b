#pragma once

#include "platform/core/World.h"

#include <functional>
#include <vector>

namespace pw {

// The enabled components that take presses: UI buttons, sliders, drop-downs and their rows, and
// clickable scene objects. Each joins when it is enabled and leaves when it is disabled (and so
// before it is destroyed), so keyboard and gamepad focus finds what it can press without
// walking every object of the world.
class Pressables : public Service {
public:
    static constexpr int ServicePriority = 1020;

    explicit Pressables(World& world) : _world(world) {}

    // For a pressable component's OnEnable and OnDisable.
    static void Join(Component& component);
    static void Leave(Component& component);

    // In the order they joined; every one is enabled.
    const std::vector<Component*>& All() const { return _all; }
    // The objects that hold a component for which take is true, each once, in the order a walk
    // of the loaded scenes meets them (scene by scene, parents before their children); below,
    // when given, only those under it.
    std::vector<Object*> Objects(const std::function<bool(const Component&)>& take,
                                 const Object* below = nullptr) const;

private:
    World& _world;
    std::vector<Component*> _all;
};

// Puts objects in the order a walk of the loaded scenes meets them: scene by scene (in the order
// of SceneManager::Loaded), parents before their children, children in sibling order.
void SortInHierarchyOrder(World& world, std::vector<Object*>& objects);

} // namespace pw
