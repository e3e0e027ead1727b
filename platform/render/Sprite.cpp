/*
 * Turns a pixel rectangle of a texture into the quad size and texture coordinates a renderer
 * needs, with PixelRect settling the rectangle first for both Size and UVRect.
 */
#include "platform/render/Sprite.h"

namespace pw {

PW_ASSET(Sprite, Asset)

void Sprite::MakeReady() {
    if (std::shared_ptr<pw::Texture> texture = Texture.Shared()) {
        texture->MakeReady();
    }
}

void Sprite::Describe(TypeBuilder<Sprite>& t) {
    t.Field("Texture", &Sprite::Texture);
    t.Field("Rect", &Sprite::Rect);
    t.Field("Pivot", &Sprite::Pivot);
    t.Field("PixelsPerUnit", &Sprite::PixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<pw::Texture> texture, Vec4 rect, Vec2 pivot,
                                       float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->Texture = AssetRef<pw::Texture>(std::move(texture));
    sprite->Rect = rect;
    sprite->Pivot = pivot;
    sprite->PixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return sprite;
}

// Either side at zero or below selects the whole texture, so (10, 10, 0, 64) loses its offset too;
// with no texture, Rect comes back unchanged.
Vec4 Sprite::PixelRect() const {
    if ((Rect.z <= 0.0f || Rect.w <= 0.0f) && Texture) {
        return {0.0f, 0.0f, static_cast<float>(Texture->Width()), static_cast<float>(Texture->Height())};
    }
    return Rect;
}

Vec2 Sprite::Size() const {
    Vec4 r = PixelRect();
    float ppu = PixelsPerUnit > 0.0f ? PixelsPerUnit : 100.0f;
    return {r.z / ppu, r.w / ppu};
}

// Rect (64, 0, 64, 64) in a 256x128 texture gives u 0.25 to 0.5 and v 0 to 0.5.
Vec4 Sprite::UVRect() const {
    if (!Texture) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    Vec4 r = PixelRect();
    float w = static_cast<float>(Texture->Width());
    float h = static_cast<float>(Texture->Height());
    return {r.x / w, r.y / h, (r.x + r.z) / w, (r.y + r.w) / h};
}

} // namespace pw
