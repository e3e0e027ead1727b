#pragma once

#include "platform/render/MaterialRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Vertex2D.h"

namespace pw {

// Draws a sprite on its object: a quad of the sprite's size in world units, placed by its pivot,
// turned and scaled with the object, tinted by Color. Renderers that share a texture and a
// material and follow each other in drawing order are drawn in one call.
class SpriteRenderer : public MaterialRenderer {
    PW_TYPE(SpriteRenderer)
public:
    AssetRef<pw::Sprite> Sprite;
    pw::Color Color = pw::Color::White();
    bool FlipX = false;
    bool FlipY = false;

    static void Describe(TypeBuilder<SpriteRenderer>& t);

    void SetSprite(std::shared_ptr<pw::Sprite> sprite) { Sprite = AssetRef<pw::Sprite>(std::move(sprite)); }
    void SetColor(const pw::Color& color) { Color = color; }

    void Submit(Renderer& renderer) override;
    Bounds GetBounds() const override;

private:
    // The quad's corners in the object's space: bottom-left, bottom-right, top-right, top-left.
    void LocalCorners(Vec3 (&corners)[4]) const;

    // The last submitted quad and what it was made from; a renderer whose object, sprite and
    // looks did not change hands the same quad over again.
    struct QuadInputs {
        Mat4 Transform{1.0f};
        const pw::Sprite* SpriteUsed = nullptr;
        const pw::Texture* TextureUsed = nullptr;
        int TextureWidth = 0;
        int TextureHeight = 0;
        Vec4 Rect{0.0f};
        Vec2 Pivot{0.0f};
        float PixelsPerUnit = 0.0f;
        pw::Color Tint;
        bool FlipX = false;
        bool FlipY = false;
        bool operator==(const QuadInputs&) const = default;
    };
    QuadInputs _quadInputs;
    bool _quadValid = false;
    Vertex2D _quad[4];
};

} // namespace pw
