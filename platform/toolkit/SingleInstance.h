#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace pw::toolkit {

// The single-instance base of the toolkit's managers: the first component of type T that claims
// the instance is reached as T::Instance(); a later one destroys its own scene object. The
// reference reads as empty once the instance is destroyed.
template <class T> class SingleInstance {
public:
    static T* Instance() { return _instance.Get(); }

protected:
    // Answers whether self holds the instance now. Call at creation.
    bool ClaimInstance(T& self) {
        T* current = _instance.Get();
        if (current != nullptr && current != &self) {
            self.GetWorld().Destroy(&self.GetObject());
            return false;
        }
        _instance = Ref<T>(&self);
        return true;
    }
    // As ClaimInstance, and the object survives scene loads.
    bool ClaimSurvivingInstance(T& self) {
        if (!ClaimInstance(self)) {
            return false;
        }
        Object* root = self.GetObject().Root();
        self.GetWorld().Scenes().MarkSurvive(root);
        return true;
    }
    void ReleaseInstance(T& self) {
        if (_instance.Get() == &self) {
            _instance.Reset();
        }
    }

private:
    static inline Ref<T> _instance;
};

} // namespace pw::toolkit
