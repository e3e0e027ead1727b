/*
 * Passes a button's configured picture to a drawing canvas on each click, through ToggleSticker. A
 * click without a canvas logs the button's path and stops there, and the error repeats on each
 * such click.
 */
#include "game/minigames/drawing/SetSticker.h"

#include "game/minigames/drawing/DrawingCanvas.h"
#include "platform/core/Log.h"

namespace pw::game {

PW_COMPONENT(SetSticker, Component)

void SetSticker::Describe(TypeBuilder<SetSticker>& t) {
    t.Field("texture", &SetSticker::texture).Field("drawingCanvas", &SetSticker::drawingCanvas);
    t.Method("OnClick", &SetSticker::OnClick);
}

void SetSticker::OnClick() {
    DrawingCanvas* canvas = drawingCanvas.Get();
    if (canvas == nullptr) {
        Log::Error("No DrawingCanvas assigned to button (" + GetObject().Path() + ")");
        return;
    }
    canvas->ToggleSticker(texture);
}

} // namespace pw::game
