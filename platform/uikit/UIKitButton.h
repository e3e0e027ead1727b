#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"

#include <functional>

namespace pw {

// What Escape (or pad B) does with a button while keyboard focus is on its screen. Cancel buttons
// (a dialog's) go before Back buttons (the screen's); None is never pressed by Escape. Guess is
// for content written before the field: Cancel when the object's name starts with "Cancel", Back
// when it starts with "Back" (either case), else None.
enum class WayBack { Guess, None, Back, Cancel };
PW_ENUM(WayBack, {"Guess", 0}, {"None", 1}, {"Back", 2}, {"Cancel", 3})

// The menu package's button: a click action and a pointer-down action, each a designer event
// list, raised from the pointer messages of its object (or by calling Click / PointerDown).
class UIKitButton : public Component {
    PW_TYPE(UIKitButton)
public:
    // Raised on a click (pointer released over the button after pressing it).
    DesignerEvent ClickAction;
    // Raised on a pointer press, only while PointerDownEnabled is on.
    DesignerEvent PointerDownAction;
    // Whether presses raise PointerDownAction, default false.
    bool PointerDownEnabled = false;
    // A button that is not interactable raises nothing, default true.
    bool Interactable = true;
    // Whether Escape presses it (see WayBack); default Guess.
    pw::WayBack WayBack = pw::WayBack::Guess;

    static void Describe(TypeBuilder<UIKitButton>& t);

    void Click();
    void PointerDown();
    // Drops the current action, wired calls and code listeners alike, for one whose only
    // listener is fn.
    void ReplaceClickAction(std::function<void()> fn);
    void ReplacePointerDownAction(std::function<void()> fn);

    void OnPointerClick(const PointerEvent&) override { Click(); }
    void OnPointerDown(const PointerEvent&) override { PointerDown(); }
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace pw
