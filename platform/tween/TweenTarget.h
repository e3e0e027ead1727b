#pragma once

#include "platform/core/Component.h"

#include <memory>
#include <type_traits>

namespace pw {

// What a tween moves: a scene object, a component, or anything else held by a shared pointer
// (a sound mixer, a material). The target is held without owning it; once it is destroyed (or
// only marked destroyed) the target reads as gone and its tweens end quietly. A target made from
// nothing (nullptr) never goes away: such tweens run until they end or are killed.
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    TweenTarget(Object* object);
    TweenTarget(Component* component);
    template <class T> TweenTarget(const std::shared_ptr<T>& target) : _key(target.get()), _life(target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            _kind = Kind::Object;
            _key = static_cast<const Object*>(target.get());
        } else if constexpr (std::is_base_of_v<Component, T>) {
            _kind = Kind::Component;
            _key = static_cast<const Component*>(target.get());
        }
        _owned = target != nullptr;
    }

    // The identity that kills and completes by target compare.
    const void* Key() const { return _key; }
    bool IsNone() const { return _key == nullptr; }
    // False once a target that was given has been destroyed.
    bool IsAlive() const;
    bool operator==(const TweenTarget& other) const { return _key == other._key; }

private:
    enum class Kind { Plain, Object, Component };
    const void* _key = nullptr;
    Kind _kind = Kind::Plain;
    std::weak_ptr<const void> _life;
    bool _owned = false; // the target was held by a shared pointer when the tween was made
};

} // namespace pw
