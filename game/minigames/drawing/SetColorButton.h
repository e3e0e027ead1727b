#pragma once

#include "platform/core/Component.h"

namespace pw::game {

class DrawingCanvas;

// A button that sets the brush colour of a drawing canvas; designers bind OnClick to the button.
class SetColorButton : public Component {
    PW_TYPE(SetColorButton)
public:
    pw::Color color = pw::Color::Black();
    Ref<DrawingCanvas> drawingCanvas;

    static void Describe(TypeBuilder<SetColorButton>& t);
    void OnClick();
};

} // namespace pw::game
