#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"
#include "platform/render/Sprite.h"
#include "platform/uikit/FocusAction.h"

#include <vector>

namespace pw {

class Slider;

// A screen's focus group: the interactable UIKitButtons, Buttons, Sliders and Dropdowns below its
// object, in hierarchy order. The world's keyboard focus (KeyboardFocus, which the keys and the
// gamepad drive) moves the focus; while the focus is on one of this group's widgets it takes
// from here:
//   the order Next walks the group in (hierarchy order, so rows a designer adds need no data);
//   the frame drawn over the focused widget (FrameSprite in FrameColor, Padding canvas units
//     around it; without a sprite, a faint tint of FrameColor);
//   the step a Left / Right action moves a focused slider by (SliderStep of its range);
//   what Back does (OnBack, when it has calls or listeners).
// HandleAction plays one action on the group alone (for tools and tests); the component reads no
// input itself, so a key is handled once.
class FocusNavigator : public Component {
    PW_TYPE(FocusNavigator)
public:
    // The frame drawn over the focused widget (an outline, so the widget shows through); none: a
    // faint tint of FrameColor over it.
    AssetRef<pw::Sprite> FrameSprite;
    pw::Color FrameColor = pw::Color(0.95f, 0.75f, 0.2f, 0.35f);
    float Padding = 10.0f;
    // Fraction of a slider's range a Left / Right key moves it; default 0.1.
    float SliderStep = 0.1f;
    // Raised by Back (Escape, pad B).
    DesignerEvent OnBack;

    static void Describe(TypeBuilder<FocusNavigator>& t);

    // The widgets that can take focus now, in order.
    std::vector<Object*> Focusables() const;
    // The focused widget, or nullptr.
    Object* Focused() const { return _focused.Get(); }
    void Focus(Object* widget);
    // One action on this group alone: Next / Previous and Down / Up walk it (wrapping round),
    // Left / Right adjust a slider or a drop-down (else walk), Press presses, Back raises OnBack.
    // The first action other than Back only shows where the focus is.
    void HandleAction(FocusAction action);

    // Whether Back on this screen has anything to do.
    bool HasBack() const { return !OnBack.Calls.empty() || OnBack.ListenerCount() > 0; }
    // The step of a Left / Right action on a slider of this group, in its value's units.
    float SliderStepOf(const Slider& slider) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Move(int by);
    void Press();
    bool Adjust(int by);
    void ShowFrame();

    Ref<Object> _focused;
    Ref<Object> _frame;
};

} // namespace pw
