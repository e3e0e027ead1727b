#include "platform/tween/TweenTarget.h"

namespace pw {

TweenTarget::TweenTarget(Object* object) : _key(object), _kind(Kind::Object) {
    if (object != nullptr) {
        _life = object->weak_from_this();
        _owned = !_life.expired();
    }
}

TweenTarget::TweenTarget(Component* component) : _key(component), _kind(Kind::Component) {
    if (component != nullptr) {
        _life = component->weak_from_this();
        _owned = !_life.expired();
    }
}

bool TweenTarget::IsAlive() const {
    if (_key == nullptr) {
        return true;
    }
    if (!_owned) {
        return true;
    }
    if (_kind == Kind::Plain) {
        // Nothing of the target is read: whether an owner is left is enough, and asking costs
        // no change to the shared count.
        return !_life.expired();
    }
    // Held while the flags are read, so the target cannot go away in between.
    std::shared_ptr<const void> held = _life.lock();
    if (held == nullptr) {
        return false;
    }
    switch (_kind) {
    case Kind::Object:
        return !static_cast<const Object*>(_key)->IsDestroyed();
    case Kind::Component:
        return !static_cast<const Component*>(_key)->IsDestroyed();
    case Kind::Plain:
        break;
    }
    return true;
}

} // namespace pw
