/*
 * Makes a texture that draws itself on load, without a picture cache: Init has to succeed first,
 * Fill lays the background, DrawShapes blends over it, and Apply comes last.
 */
#include "platform/render/ShapeTexture.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace pw {

PW_ASSET(ShapeTexture, Texture)

void ShapeTexture::Describe(TypeBuilder<ShapeTexture>& t) {
    t.Field("Size", &ShapeTexture::Size);
    t.Field("Shapes", &ShapeTexture::Shapes);
    t.Field("Wobble", &ShapeTexture::Wobble);
    t.Field("Grain", &ShapeTexture::Grain);
    t.Field("Seed", &ShapeTexture::Seed);
    t.Field("Background", &ShapeTexture::Background);
}

void ShapeTexture::OnLoaded() {
    const std::string source = Path().empty() ? std::string("ShapeTexture") : Path();
    int w = static_cast<int>(std::lround(Size.x));
    int h = static_cast<int>(std::lround(Size.y));
    // A side that rounds to less than 1 becomes 1: Size (0, 64) gives a 1 by 64 picture.
    if (!Init(std::max(1, w), std::max(1, h), TextureFormat::RGBA8)) {
        Log::Error(source + ": Size: bad picture size");
        return;
    }
    Fill(Background);
    DrawShapes(*this, Shapes, Wobble, Grain, Seed, source);
    Apply();
}

} // namespace pw
