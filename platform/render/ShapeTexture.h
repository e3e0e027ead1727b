#pragma once

#include "platform/render/ShapeSprite.h"
#include "platform/render/Texture.h"

#include <vector>

namespace pw {

// A texture drawn at load from shape descriptions with the hand-drawn look of ShapeSprite, for
// fields that take a picture's pixels rather than a sprite (a sticker stamped into a drawing).
// It keeps its CPU copy, so its pixels can be read. As a content file:
// {"type": "ShapeTexture", "Size": [64, 64], "Shapes": [{"Kind": "Circle", ...}], "Wobble": 1.2}
class ShapeTexture : public Texture {
    PW_TYPE(ShapeTexture)
public:
    // Picture size in pixels.
    Vec2 Size{64.0f, 64.0f};
    std::vector<ShapeDescription> Shapes;
    // Largest outline displacement in pixels, and the paper grain of fills (0..1).
    float Wobble = 1.2f;
    float Grain = 0.04f;
    int Seed = 1;
    pw::Color Background = pw::Color::Clear();

    static void Describe(TypeBuilder<ShapeTexture>& t);
    void OnLoaded() override;
};

} // namespace pw
