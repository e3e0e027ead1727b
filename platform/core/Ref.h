#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace pw {

// A reference to a scene object, a component or an asset that never dangles: once the target is
// destroyed (or only marked destroyed), Get() returns nullptr. Copying a Ref does not keep the
// target alive.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : _target(target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : _target(other.Lock()) {}
    // From a raw pointer to a live object that is owned by a shared pointer.
    Ref(T* target) {
        if (target != nullptr) {
            _target = std::static_pointer_cast<T>(target->shared_from_this());
        }
    }

    T* Get() const {
        if (_target.expired()) {
            return nullptr;
        }
        T* raw = _target.lock().get();
        if constexpr (requires { raw->IsDestroyed(); }) {
            if (raw != nullptr && raw->IsDestroyed()) {
                return nullptr;
            }
        }
        return raw;
    }
    std::shared_ptr<T> Lock() const {
        if (Get() == nullptr) {
            return nullptr;
        }
        return _target.lock();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { _target.reset(); }

private:
    std::weak_ptr<T> _target;
};

} // namespace pw
