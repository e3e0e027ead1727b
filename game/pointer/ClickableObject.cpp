/*
 * Joins the pressables while enabled and turns a pointer release into a state machine event. A
 * "UIClicked" game event heard beforehand sets a flag that swallows one release, however many such
 * events came.
 */
#include "game/pointer/ClickableObject.h"

#include "game/pointer/CursorManager.h"
#include "platform/input/Pressables.h"

namespace pw::game {

PW_COMPONENT(ClickableObject, Component)

void ClickableObject::Describe(TypeBuilder<ClickableObject>& t) {
    t.Field("ExternalStateMachine", &ClickableObject::ExternalStateMachine)
        .Field("ExternalEventName", &ClickableObject::ExternalEventName)
        .As(FieldRole::SendsEventTo("ExternalStateMachine"));
}

void ClickableObject::OnEnable() {
    Pressables::Join(*this);
    _events.Listen(GetWorld(), [this](const std::string& name) {
        if (name == "UIClicked") {
            _UIClicked = true;
        }
    });
}

void ClickableObject::OnDisable() {
    Pressables::Leave(*this);
    _events.Reset();
}

void ClickableObject::OnPointerUp(const PointerEvent&) {
    // Tested before the cooldown, so a UI release uses up the flag even while clicks are blocked;
    // otherwise the flag would swallow a later release.
    if (_UIClicked) {
        _UIClicked = false;
        return;
    }
    CursorManager* manager = CursorManager::Instance();
    if (manager != nullptr && !manager->CanClick()) {
        return;
    }
    if (StateMachine* machine = ExternalStateMachine.Get()) {
        machine->SendEvent(ExternalEventName);
    }
}

} // namespace pw::game
