#pragma once

#include "platform/core/Asset.h"
#include "platform/render/Texture.h"

#include <memory>

namespace pw {

// A rectangle of a texture drawn as a quad. Rect is in pixels of the texture, (x, y, width,
// height) with y from the top; the quad is Rect's size divided by PixelsPerUnit world units, and
// Pivot (0..1, from the bottom-left) is the point that sits on the object's position.
// As a content file: {"type": "Sprite", "Texture": "art/x.png", "Rect": [0, 0, 64, 64], ...};
// a zero Rect means the whole texture.
class Sprite : public Asset {
    PW_TYPE(Sprite)
public:
    AssetRef<pw::Texture> Texture;
    Vec4 Rect{0.0f};
    Vec2 Pivot{0.5f, 0.5f};
    float PixelsPerUnit = 100.0f;

    static void Describe(TypeBuilder<Sprite>& t);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<pw::Texture> texture, Vec4 rect = Vec4(0.0f),
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    std::shared_ptr<pw::Texture> GetTexture() const { return Texture.Shared(); }
    // Makes the picture's pixels ready (a drawn sprite's are made at its first draw).
    void MakeReady() override;
    // Rect with a zero size replaced by the whole texture.
    Vec4 PixelRect() const;
    // Size in world units.
    Vec2 Size() const;
    // Texture coordinates (u0, v0, u1, v1) of the rectangle, v from the top.
    Vec4 UVRect() const;
};

} // namespace pw
