#pragma once

#include "platform/core/Component.h"

namespace pw {

// What a button looks like now: at rest, with the pointer over it, held down, or marked as the
// chosen one of a set (the language in use, say).
enum class ButtonState { Normal, Hovered, Pressed, Chosen };

// On a button with an image: tints the image while the pointer is over the button, darker while
// it is held down on it, and in the chosen colour while Chosen is set (hover and press darken
// the chosen colour in turn). Only the colour's red, green and blue change, so fades of the
// image's alpha go on as before; at rest the image has the colour it had before.
class ButtonLook : public Component {
    PW_TYPE(ButtonLook)
public:
    // Multiplied into the image's colour while the pointer is over the button. Default a warm
    // shade a little darker than white.
    pw::Color HoverColor{0.93f, 0.88f, 0.78f, 1.0f};
    // Multiplied in while the button is held down. Default a darker shade of the same.
    pw::Color PressedColor{0.78f, 0.72f, 0.60f, 1.0f};
    // Multiplied in while Chosen is set. Default a golden yellow.
    pw::Color ChosenColor{1.0f, 0.85f, 0.42f, 1.0f};
    // Whether the button is the chosen one of its set; default false.
    bool Chosen = false;

    static void Describe(TypeBuilder<ButtonLook>& t);

    // Validate, return if unchanged, assign; the look follows late in the frame.
    void SetChosen(bool chosen);
    // What the button shows now, as of the last late frame.
    ButtonState State() const { return _state; }

    void OnDisable() override;
    void OnLateFrame() override;

private:
    ButtonState CurrentState() const;
    void Apply(ButtonState state);

    ButtonState _state = ButtonState::Normal;
    pw::Color _rest = pw::Color::White();
};

} // namespace pw
