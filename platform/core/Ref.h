#pragma once

#include "platform/core/Handle.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace pw {

// A reference to a scene object or a component that never dangles: once the target is destroyed
// (or only marked destroyed), Get() returns nullptr. It keeps the target's handle, so reading it
// is one generation check and no lock; copying a Ref does not keep the target alive.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : Ref(target.get()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) {
        if (U* target = other.Get()) {
            _target = target;
            _handle = other._handle;
        }
    }
    // From a raw pointer to a live object or component.
    Ref(T* target) {
        if (target != nullptr && !target->IsDestroyed()) {
            _target = target;
            _handle = target->GetHandle();
        }
    }

    T* Get() const { return _target != nullptr && HandleSlots::IsLive(_handle) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        _target = nullptr;
        _handle = {};
    }

private:
    template <class U> friend class Ref;
    T* _target = nullptr;
    Handle _handle;
};

} // namespace pw
