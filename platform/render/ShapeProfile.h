#pragma once

#include "platform/core/Asset.h"
#include "platform/render/Texture.h"

namespace pw {

// The style a spline shape is drawn with: {"type": "ShapeProfile", "Fill": "#f4e9d8",
// "FillTexture": "art/paper.png", "TextureScale": 1, "Outline": "#222222", "OutlineWidth": 0.05}.
class ShapeProfile : public Asset {
    PW_TYPE(ShapeProfile)
public:
    pw::Color Fill = pw::Color::White();
    // Optional picture tiled over the fill, TextureScale repeats per world unit.
    AssetRef<Texture> FillTexture;
    float TextureScale = 1.0f;
    pw::Color Outline = pw::Color::Black();
    float OutlineWidth = 0.05f; // world units; 0: no outline

    static void Describe(TypeBuilder<ShapeProfile>& t);
};

} // namespace pw
