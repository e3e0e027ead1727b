/*
 * Turns pointer messages or direct calls into designer events, checking at the moment of the press
 * whether the button may act. The Replace methods swap a whole event for one holding a single code
 * listener. Enabling the component joins it to Pressables and disabling leaves it, so the two
 * calls stay paired.
 */
#include "platform/uikit/UIKitButton.h"

#include "platform/input/Pressables.h"

namespace pw {

PW_COMPONENT(UIKitButton, Component)

void UIKitButton::Describe(TypeBuilder<UIKitButton>& t) {
    t.Field("ClickAction", &UIKitButton::ClickAction)
        .Field("PointerDownAction", &UIKitButton::PointerDownAction)
        .Field("PointerDownEnabled", &UIKitButton::PointerDownEnabled)
        .Field("Interactable", &UIKitButton::Interactable)
        .Field("WayBack", &UIKitButton::WayBack);
    t.Method("Click", &UIKitButton::Click).Method("PointerDown", &UIKitButton::PointerDown);
}

void UIKitButton::Click() {
    if (Interactable && IsActiveAndEnabled()) {
        ClickAction.Raise();
    }
}

void UIKitButton::PointerDown() {
    if (Interactable && PointerDownEnabled && IsActiveAndEnabled()) {
        PointerDownAction.Raise();
    }
}

namespace {
// An empty fn gives an event with no listeners, so replacing an action with one clears it;
// wrapping it anyway would throw std::bad_function_call on the first raise.
DesignerEvent WithOnly(std::function<void()> fn) {
    DesignerEvent action;
    if (fn) {
        action.AddListener([fn = std::move(fn)](const std::vector<Value>&) { fn(); });
    }
    return action;
}
} // namespace

void UIKitButton::ReplaceClickAction(std::function<void()> fn) {
    ClickAction = WithOnly(std::move(fn));
}

void UIKitButton::ReplacePointerDownAction(std::function<void()> fn) {
    PointerDownAction = WithOnly(std::move(fn));
}

void UIKitButton::OnEnable() {
    Pressables::Join(*this);
}

void UIKitButton::OnDisable() {
    Pressables::Leave(*this);
}

} // namespace pw
