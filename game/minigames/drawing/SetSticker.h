#pragma once

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace pw::game {

class DrawingCanvas;

// A button that puts a drawing canvas in sticker mode with its picture; designers bind OnClick
// to the button. The picture's pixels must be readable (a PNG or a ShapeTexture).
class SetSticker : public Component {
    PW_TYPE(SetSticker)
public:
    AssetRef<Texture> texture;
    Ref<DrawingCanvas> drawingCanvas;

    static void Describe(TypeBuilder<SetSticker>& t);
    void OnClick();
};

} // namespace pw::game
