#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"
#include "platform/render/Sprite.h"

#include <string_view>
#include <vector>

namespace pw {

// Keyboard (and gamepad, through the same key names) focus for one screen of buttons: the
// interactable UIKitButtons, Buttons, Sliders and Dropdowns below its object, in hierarchy order.
// While its object is active, late in each frame it reads the keys:
//   Tab or Down: the next widget (Shift+Tab or Up: the one before), wrapping round;
//   Left / Right: a slider moves by SliderStep, a drop-down takes the option before / after,
//     anything else passes focus back / on;
//   Return, Enter or Space: presses the focused button (a drop-down takes its next option);
//   Escape: raises OnBack.
// Nothing is focused until the first of these keys, so a pointer-only player sees no frame; the
// focused widget wears a frame (FrameSprite in FrameColor, Padding canvas units around it).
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
    // Raised by Escape.
    DesignerEvent OnBack;

    static void Describe(TypeBuilder<FocusNavigator>& t);

    // The widgets that can take focus now, in order.
    std::vector<Object*> Focusables() const;
    // The focused widget, or nullptr.
    Object* Focused() const { return _focused.Get(); }
    void Focus(Object* widget);
    // The focus keys by name, as the input reads them; also for tests and scripts.
    void HandleKey(std::string_view key, bool shift = false);

    void OnDisable() override;
    void OnLateFrame() override;

private:
    void Move(int by);
    void Press();
    bool Adjust(int by);
    void ShowFrame();

    Ref<Object> _focused;
    Ref<Object> _frame;
};

} // namespace pw
