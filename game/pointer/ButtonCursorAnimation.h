#pragma once

#include "platform/core/Component.h"
#include "platform/uikit/UIKitButton.h"

namespace pw::game {

// On a menu button: a press on the button shows the cursor manager's button effect (and claims
// the press, so no plain-click effect follows). Switches the button's press action on at
// creation and listens to it.
class ButtonCursorAnimation : public Component {
    PW_TYPE(ButtonCursorAnimation)
public:
    // The button on the same object; filled in when validated (and at creation when empty).
    Ref<UIKitButton> ButtonRef;

    static void Describe(TypeBuilder<ButtonCursorAnimation>& t);

    // The button's press: the cursor manager's ButtonClick at the pointer.
    void OnButtonClick();

    void OnCreate() override;
    void OnDestroy() override;
    // Logs an error when the object has no button.
    void OnValidate() override;

private:
    int _listener = 0;
    Ref<UIKitButton> _listened;
};

} // namespace pw::game
