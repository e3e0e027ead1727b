/*
 * Sends clicks from the pointer and from code through one check, which raises OnClick while the
 * button is active, enabled and interactable; being enabled or disabled joins it to the pressables
 * or takes it out.
 */
#include "platform/ui/Button.h"

#include "platform/input/PointerEvent.h"
#include "platform/input/Pressables.h"
#include "platform/ui/CanvasGroup.h"

namespace pw {

PW_COMPONENT(Button, Component)

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("Interactable", &Button::Interactable);
    t.Field("OnClick", &Button::OnClick);
    t.Method("Click", &Button::Click);
}

bool Button::IsInteractable() const {
    return Interactable && CanvasGroup::InteractableAt(GetObject());
}

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    OnClick.Raise();
}

void Button::OnPointerClick(const PointerEvent& event) {
    // Other pointer buttons do nothing.
    if (event.Button == PointerButton::Primary) {
        Click();
    }
}

void Button::OnEnable() {
    Pressables::Join(*this);
}

void Button::OnDisable() {
    Pressables::Leave(*this);
}

} // namespace pw
