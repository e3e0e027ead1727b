/*
 * Keeps the current level as a raw pointer, beside a reference to its owning component that tells
 * whether the pointer may still be used.
 */
#include "platform/toolkit/RunLevel.h"

namespace pw::toolkit {

namespace {
Ref<Component> currentOwner;
RunLevel* current = nullptr;
} // namespace

RunLevel* RunLevel::Current() {
    if (current == nullptr || !currentOwner) {
        current = nullptr;
        return nullptr;
    }
    return current;
}

void RunLevel::Register(Component& owner, RunLevel& level) {
    currentOwner = Ref<Component>(&owner);
    current = &level;
}

void RunLevel::Unregister(RunLevel& level) {
    // A level that was already replaced must not clear its successor's registration.
    if (current == &level) {
        current = nullptr;
        currentOwner.Reset();
    }
}

} // namespace pw::toolkit
