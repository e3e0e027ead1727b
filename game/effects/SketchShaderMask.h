#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <string>

namespace pw {
class SpriteRenderer;
}

namespace pw::game {

// Tells the sketch material where the sprite on its object lies in its texture atlas
// ("_AtlasPosition": xMin / W, yMin / H, xMax / W, yMax / H of the sprite's rectangle, y from
// the top like texture coordinates) and which mask says where the sketch applies ("_MaskTex",
// its red channel). Set through the renderer's property block 0.1 s after the first frame.
class SketchShaderMask : public Component {
    PW_TYPE(SketchShaderMask)
public:
    // The mask laid over the sprite's rectangle; unset: the mask reads white (sketched all over).
    AssetRef<Texture> MaskTexture;

    static void Describe(TypeBuilder<SketchShaderMask>& t);

    void OnFirstFrame() override;
    void OnDestroy() override;

    // Takes the renderer again with a fresh property block, then updates the atlas rectangle.
    void RefreshShader();
    // Binds the atlas rectangle and the mask.
    void UpdateRect();

private:
    void TakeRenderer();

    std::string _atlasPosId = "_AtlasPosition";
    std::string _maskTexId = "_MaskTex";
    Ref<SpriteRenderer> _renderer;
    MaterialProperties _propBlock;
    bool _isChanged = false;
};

} // namespace pw::game
