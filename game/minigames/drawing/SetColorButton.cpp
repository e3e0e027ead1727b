/*
 * Hands a button's configured colour to a drawing canvas on each click. Describe registers both
 * fields and OnClick by name; a click without a canvas logs the button's path and changes nothing.
 */
#include "game/minigames/drawing/SetColorButton.h"

#include "game/minigames/drawing/DrawingCanvas.h"
#include "platform/core/Log.h"

namespace pw::game {

PW_COMPONENT(SetColorButton, Component)

void SetColorButton::Describe(TypeBuilder<SetColorButton>& t) {
    t.Field("color", &SetColorButton::color).Field("drawingCanvas", &SetColorButton::drawingCanvas);
    t.Method("OnClick", &SetColorButton::OnClick);
}

void SetColorButton::OnClick() {
    DrawingCanvas* canvas = drawingCanvas.Get();
    if (canvas == nullptr) {
        Log::Error("No DrawingCanvas assigned to button (" + GetObject().Path() + ")");
        return;
    }
    canvas->SetColor(color);
}

} // namespace pw::game
