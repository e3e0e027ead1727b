/*
 * Writes a sprite's atlas rectangle and a mask texture into the property block of its renderer.
 * TakeRenderer has to run first, because it fills the _renderer and _propBlock that UpdateRect
 * works on. OnFirstFrame does so and schedules UpdateRect for later, while RefreshShader runs both
 * at once.
 */
#include "game/effects/SketchShaderMask.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/SpriteRenderer.h"

namespace pw::game {

PW_COMPONENT(SketchShaderMask, Component)

void SketchShaderMask::Describe(TypeBuilder<SketchShaderMask>& t) {
    t.Field("MaskTexture", &SketchShaderMask::MaskTexture);
    t.Method("RefreshShader", &SketchShaderMask::RefreshShader)
        .Method("UpdateRect", &SketchShaderMask::UpdateRect);
}

void SketchShaderMask::TakeRenderer() {
    _renderer = Ref<SpriteRenderer>(GetObject().Get<SpriteRenderer>());
    // Starts from an empty block, so nothing gathered from an earlier renderer is carried over.
    _propBlock = MaterialProperties();
    if (!_renderer) {
        Log::Error("SketchShaderMask on " + GetObject().Path() + ": the object has no SpriteRenderer");
    }
}

void SketchShaderMask::OnFirstFrame() {
    TakeRenderer();
    CallLater("UpdateRect", 0.1f);
}

void SketchShaderMask::RefreshShader() {
    TakeRenderer();
    UpdateRect();
}

void SketchShaderMask::UpdateRect() {
    SpriteRenderer* renderer = _renderer.Get();
    if (renderer == nullptr) {
        return;
    }
    // Set before the sprite is checked, so OnDestroy calls DestroyOwnMaterial even if no rectangle
    // was ever written.
    _isChanged = true;
    const std::string where = "SketchShaderMask on " + GetObject().Path() + ": ";
    std::shared_ptr<Sprite> sprite = renderer->Sprite.Shared();
    std::shared_ptr<Texture> atlas = sprite ? sprite->GetTexture() : nullptr;
    if (!atlas) {
        Log::Warning(where +
                     "Sprite: the renderer shows no sprite with a texture; no atlas rectangle is set");
        return;
    }
    Vec4 rect = sprite->PixelRect();
    auto w = static_cast<float>(atlas->Width());
    auto h = static_cast<float>(atlas->Height());
    // PixelRect gives x, y, width and height, while the shader gets two corners: (128, 64, 256,
    // 128) in a 1024 by 512 atlas becomes (0.125, 0.125, 0.375, 0.375).
    Vec4 atlasPosition(rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h);
    // Starts from the renderer's present block, so that writing it back keeps the other properties
    // set there.
    renderer->GetPropertyBlock(_propBlock);
    _propBlock.SetVector(_atlasPosId, atlasPosition);
    if (MaskTexture) {
        _propBlock.SetTexture(_maskTexId, MaskTexture.Shared());
    } else {
        Log::Warning(where + "MaskTexture is not set; the sketch applies over the whole sprite");
    }
    renderer->SetPropertyBlock(_propBlock);
}

void SketchShaderMask::OnDestroy() {
    if (_isChanged) {
        if (SpriteRenderer* renderer = _renderer.Get()) {
            renderer->DestroyOwnMaterial();
        }
    }
}

} // namespace pw::game
