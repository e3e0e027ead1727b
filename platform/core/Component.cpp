/*
 * Ties a component's life to its world: it takes a handle on construction, leaves the world's
 * lists when destroyed or freed, and passes enable changes on to the world so that the hooks run.
 * Routines and delayed calls go to the world's scheduler with the component as their owner.
 */
#include "platform/core/Component.h"

#include "platform/core/RoutineScheduler.h"
#include "platform/core/World.h"

namespace pw {

const TypeInfo& Component::StaticType() {
    static const TypeInfo& info = DefineType<Component>("Component", TypeKind::Component, nullptr);
    return info;
}

void Component::Describe(TypeBuilder<Component>& t) {
    t.Field("Enabled", &Component::_enabled);
}

Component::Component() : _handle(HandleSlots::Take()) {}

Component::~Component() {
    if (_registeredIn != nullptr) {
        // Freed without being destroyed (its object went without a Destroy): out of the lists.
        _registeredIn->Unregister(*this);
    }
    HandleSlots::Give(_handle);
}

void Component::MarkDestroyed() {
    _destroyed = true;
    if (_object != nullptr) {
        ++_object->_componentsVersion;
    }
    // From here a Ref reads empty, even while a shared pointer still keeps the memory; the
    // destructor gives the slot back.
    HandleSlots::Retire(_handle);
    if (_registeredIn != nullptr) {
        _registeredIn->Unregister(*this);
    }
}

World& Component::GetWorld() const {
    return _object->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Stored before the checks below, so a component not yet created or on an inactive object
    // keeps the new value without a hook being called.
    _enabled = enabled;
    if (_object == nullptr || _destroyed || !_object->ActiveInHierarchy() || !_created) {
        return;
    }
    if (enabled) {
        GetWorld().CallEnable(*this);
    } else {
        GetWorld().CallDisable(*this);
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (_destroyed || _object == nullptr || !_object->ActiveInHierarchy()) {
        // Routines cannot start on an inactive object; the coroutine is dropped.
        return 0;
    }
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    GetWorld().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    GetWorld().Routines().StopAll(*this);
}

void Component::CallLater(std::string_view operation, float delaySeconds) {
    GetWorld().Routines().CallLater(*this, std::string(operation), delaySeconds, -1.0);
}

void Component::CallRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
    // A repeat of zero or less becomes -1, the value CallLater passes for a single call; 0.5 goes
    // through as it is.
    GetWorld().Routines().CallLater(*this, std::string(operation), delaySeconds,
                                    repeatSeconds > 0.0f ? repeatSeconds : -1.0);
}

void Component::CancelCall(std::string_view operation) {
    GetWorld().Routines().CancelCall(*this, operation);
}

bool Component::IsCallPending(std::string_view operation) const {
    return GetWorld().Routines().IsCallPending(*this, operation);
}

} // namespace pw

namespace pw {
namespace {
// The initialiser runs StaticType at program start, which defines the type before anything looks
// it up by name.
[[maybe_unused]] const bool componentRegistered = (Component::StaticType(), true);
} // namespace
} // namespace pw
