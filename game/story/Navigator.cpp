/*
 * Gives designer bindings and other game code one set of calls that move the story and lock its
 * navigation. Each operation looks the sequencer up afresh through Sequencer(), passing its own
 * name for the error text, and acts only when one is found. No sequencer is kept between calls.
 * Most operations reach reflection through Describe, while the two forms of GoToNextFrame share
 * one hand-made entry in StaticType.
 */
#include "game/story/Navigator.h"

// StepSequencer.h needs Panel to be complete.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/Log.h"

namespace pw::game {

// Registered by hand: the reflection knows one operation per name, and designers call
// GoToNextFrame both bare and with the unlock flag.
const TypeInfo& Navigator::StaticType() {
    // The lambda runs once, on the first call, so the hand-made method is added a single time
    // however often the type is asked for.
    static const TypeInfo& info = []() -> const TypeInfo& {
        TypeInfo& type = DefineType<Navigator>("Navigator", TypeKind::Component, &Component::StaticType());
        MethodInfo next;
        next.Name = "GoToNextFrame";
        next.Invoke = [](Reflected& target, const std::vector<Value>& args, ReadContext& rc) {
            auto& navigator = static_cast<Navigator&>(target);
            if (args.empty()) {
                navigator.GoToNextFrame();
                return true;
            }
            // Only the first argument is read. If it can't be read as a bool the call returns
            // false before the story has moved.
            bool navigation = false;
            if (!Serializer<bool>::Read(args[0], navigation, rc)) {
                return false;
            }
            navigator.GoToNextFrame(navigation);
            return true;
        };
        // Goes in at the front of the list, ahead of the methods already there.
        type.Methods.insert(type.Methods.begin(), std::move(next));
        return type;
    }();
    return info;
}
// Calling StaticType while statics are initialised registers the type without other code having to
// name it. The comma drops the returned reference and leaves true to store.
[[maybe_unused]] static const bool navigatorRegistered = (Navigator::StaticType(), true);

void Navigator::Describe(TypeBuilder<Navigator>& t) {
    t.Method("GoToPreviousFrame", &Navigator::GoToPreviousFrame)
        .Method("GoToFrame", &Navigator::GoToFrame)
        .Method("DisableNavigation", &Navigator::DisableNavigation)
        .Method("EnableNavigation", &Navigator::EnableNavigation)
        .Method("SetPanelTransitionSpeed", &Navigator::SetPanelTransitionSpeed);
}

StepSequencer* Navigator::Sequencer(const char* operation) const {
    StepSequencer* sequencer = StepSequencer::Find(&GetObject());
    if (sequencer == nullptr) {
        Log::Error("Navigator on " + GetObject().Path() + ": " + operation +
                   ": no step sequencer in the scene");
    }
    return sequencer;
}

void Navigator::GoToNextFrame() {
    if (StepSequencer* sequencer = Sequencer("GoToNextFrame")) {
        sequencer->IncrementStep();
    }
}

void Navigator::GoToNextFrame(bool navigation) {
    if (StepSequencer* sequencer = Sequencer("GoToNextFrame")) {
        sequencer->IncrementStep();
        // False leaves the lock as it was; it does not lock navigation. The step is taken before
        // the unlock.
        if (navigation) {
            sequencer->SetNavigationDisabled(false);
        }
    }
}

void Navigator::GoToPreviousFrame() {
    if (StepSequencer* sequencer = Sequencer("GoToPreviousFrame")) {
        sequencer->DecrementStep();
    }
}

void Navigator::GoToFrame(int i) {
    if (StepSequencer* sequencer = Sequencer("GoToFrame")) {
        sequencer->TargetStep = i;
    }
}

void Navigator::DisableNavigation() {
    if (StepSequencer* sequencer = Sequencer("DisableNavigation")) {
        sequencer->SetNavigationDisabled(true);
    }
}

void Navigator::EnableNavigation() {
    if (StepSequencer* sequencer = Sequencer("EnableNavigation")) {
        sequencer->SetNavigationDisabled(false);
    }
}

void Navigator::SetPanelTransitionSpeed(float spd) {
    if (StepSequencer* sequencer = Sequencer("SetPanelTransitionSpeed")) {
        sequencer->SetGestureRate(spd);
    }
}

} // namespace pw::game
