/*
 * Connects a button's press action to the cursor manager's button effect. OnCreate finds the
 * button, enables its press action and subscribes, and OnDestroy removes that same subscription. A
 * press runs OnButtonClick, which passes on the current pointer position, or does nothing when
 * there is no live manager.
 */
#include "game/pointer/ButtonCursorAnimation.h"

#include "game/pointer/CursorManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace pw::game {

PW_COMPONENT(ButtonCursorAnimation, Component)

void ButtonCursorAnimation::Describe(TypeBuilder<ButtonCursorAnimation>& t) {
    t.Field("ButtonRef", &ButtonCursorAnimation::ButtonRef);
    t.Method("OnButtonClick", &ButtonCursorAnimation::OnButtonClick);
}

void ButtonCursorAnimation::OnValidate() {
    ButtonRef = Ref<UIKitButton>(Get<UIKitButton>());
    if (!ButtonRef) {
        Log::Error("ButtonCursorAnimation on '" + GetObject().Path() +
                   "': the object must have a UIKitButton component");
    }
}

void ButtonCursorAnimation::OnCreate() {
    if (!ButtonRef) {
        ButtonRef = Ref<UIKitButton>(Get<UIKitButton>());
    }
    UIKitButton* button = ButtonRef.Get();
    if (button == nullptr) {
        Log::Error("ButtonCursorAnimation on '" + GetObject().Path() +
                   "': the object must have a UIKitButton component");
        return;
    }
    button->PointerDownEnabled = true;
    // The listener captures a Ref instead of this, so a press that arrives after the component is
    // gone does nothing.
    Ref<ButtonCursorAnimation> self(this);
    _listener = button->PointerDownAction.AddListener([self](const std::vector<Value>&) {
        if (ButtonCursorAnimation* me = self.Get()) {
            me->OnButtonClick();
        }
    });
    // Remembers the button that was really subscribed to: ButtonRef is public and may point to
    // another one by the time OnDestroy runs.
    _listened = ButtonRef;
}

void ButtonCursorAnimation::OnDestroy() {
    if (UIKitButton* button = _listened.Get()) {
        button->PointerDownAction.RemoveListener(_listener);
    }
}

void ButtonCursorAnimation::OnButtonClick() {
    if (CursorManager* manager = CursorManager::Instance()) {
        manager->ButtonClick(GetWorld().Get<Input>().PointerPosition());
    }
}

} // namespace pw::game
