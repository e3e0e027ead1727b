/*
 * Turns a sprite into a world-space quad and hands it to the renderer. Submit gathers what the
 * quad depends on, compares that with the inputs of the last one and rebuilds the vertices if
 * something differs. LocalCorners supplies the untransformed corners to both Submit and GetBounds,
 * so the drawn quad and its bounds agree.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/Renderer.h"

#include <algorithm>

namespace pw {

PW_COMPONENT(SpriteRenderer, MaterialRenderer)

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
    t.Field("Sprite", &SpriteRenderer::Sprite);
    t.Field("Color", &SpriteRenderer::Color);
    t.Field("FlipX", &SpriteRenderer::FlipX);
    t.Field("FlipY", &SpriteRenderer::FlipY);
    t.Method("SetColor", &SpriteRenderer::SetColor);
}

void SpriteRenderer::LocalCorners(Vec3 (&corners)[4]) const {
    Vec2 size = Sprite->Size();
    Vec2 min = -Sprite->Pivot * size;
    Vec2 max = min + size;
    corners[0] = {min.x, min.y, 0.0f};
    corners[1] = {max.x, min.y, 0.0f};
    corners[2] = {max.x, max.y, 0.0f};
    corners[3] = {min.x, max.y, 0.0f};
}

void SpriteRenderer::Submit(Renderer& renderer) {
    if (!Sprite || !Sprite->Texture) {
        return;
    }
    const pw::Texture& texture = *Sprite->Texture;
    const Object& object = GetObject();
    const Object* parent = object.Parent();
    QuadInputs inputs{object.LocalPosition(),
                      object.LocalRotation(),
                      object.LocalScale(),
                      parent,
                      parent != nullptr ? parent->LocalToWorld() : Mat4(1.0f),
                      Sprite.Get(),
                      &texture,
                      texture.Width(),
                      texture.Height(),
                      Sprite->Rect,
                      Sprite->Pivot,
                      Sprite->PixelsPerUnit,
                      Color,
                      FlipX,
                      FlipY};
    // The sprite and texture are compared by address, which would not show an edit made in place;
    // that is why their sizes, Rect, Pivot and PixelsPerUnit are compared as well.
    if (!_quadValid || !(inputs == _quadInputs)) {
        Vec3 corners[4];
        LocalCorners(corners);
        Vec4 uv = Sprite->UVRect();
        // Flipping swaps texture coordinates and leaves the corners alone, so the quad stays where
        // its pivot put it.
        float u0 = FlipX ? uv.z : uv.x;
        float u1 = FlipX ? uv.x : uv.z;
        // v runs from the top of the picture, so the quad's bottom takes the larger v.
        float vTop = FlipY ? uv.w : uv.y;
        float vBottom = FlipY ? uv.y : uv.w;
        const Vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        const Mat4 m = object.LocalToWorld();
        for (int i = 0; i < 4; ++i) {
            _quad[i] = {Vec3(m * Vec4(corners[i], 1.0f)), uvs[i], Color};
        }
        _quadInputs = inputs;
        _quadValid = true;
    }
    // The object's position is its distance-sorting point.
    renderer.SubmitQuad(_quad, Sprite->Texture.Shared(), DrawMaterial(), PropertyBlock(), SortingLayer,
                        SortingOrder, object.Layer(),
                        parent != nullptr ? Vec3(inputs.ParentTransform * Vec4(inputs.Position, 1.0f))
                                          : inputs.Position,
                        OnPage, &object);
}

MaterialRenderer::Bounds SpriteRenderer::GetBounds() const {
    if (!Sprite) {
        return MaterialRenderer::GetBounds();
    }
    Vec3 corners[4];
    LocalCorners(corners);
    Mat4 m = GetObject().LocalToWorld();
    // Starts from a real corner, since a zero box would stretch the bounds to the world origin.
    // All four corners are needed because rotation can make any of them the extreme.
    Bounds b{Vec3(m * Vec4(corners[0], 1.0f)), Vec3(m * Vec4(corners[0], 1.0f))};
    for (const Vec3& c : corners) {
        Vec3 w(m * Vec4(c, 1.0f));
        b.Min = glm::min(b.Min, w);
        b.Max = glm::max(b.Max, w);
    }
    return b;
}

} // namespace pw
