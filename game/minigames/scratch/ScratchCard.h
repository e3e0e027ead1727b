#pragma once

#include "platform/core/DesignerEvent.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/ui/Image.h"

#include <memory>

namespace pw::game {

class ScratchCardGameHandler;

// A card whose cover the player rubs away. Every rub paints a soft red splat into the splat map,
// a render texture on the GPU, by running the splat shader over it (the old mask is the
// shader's source, through a pooled temporary texture); the card's own material reads the mask
// as "_SplatTex" and shows what lies under the card where it is red. Rubbing scores through the
// ScratchCardGameHandler on the same object.
//
// The splat material and the mask are made 0.1 s after the first frame ("AdaptToLayout"), once
// the layout has given the card its final size; rub and click events before that are ignored.
// Disabling the card frees the mask (its contents are lost); enabling it again makes a new one.
class ScratchCard : public Image {
    PW_TYPE(ScratchCard)
public:
    // Adds a red splat to its source around "_Coordinate" (a content asset, e.g. shaders/Splat.glsl).
    AssetRef<Shader> scratchSplatShader;
    // Raised with the pointer event when a click lands on a spot already scratched (red above 0.9).
    DesignerEvent OnClickThroughTransparency;
    // Splat size ("_Size"), default 40, and strength ("_Intensity"), default 0.3.
    float size = 40.0f;
    float intensity = 0.3f;
    // Rubbing is accepted; default true.
    bool CanDraw = true;

    static void Describe(TypeBuilder<ScratchCard>& t);

    // Copies the image's current colour into the card material's "_Color"; a is not read.
    void UpdateAlpha(float a);
    // Makes the splat material and the mask for the card's current size.
    void AdaptToLayout();
    // Paints a splat at (u, v), 0..1 across the card from its lower-left corner.
    void PaintSplat(const Vec2& uv);

    const std::shared_ptr<RenderTexture>& SplatMap() const { return splatMap; }
    pw::Material* SplatMaterial() const { return splatMat.get(); }
    pw::Material* CardMaterial() const { return scratchMat.get(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;
    void OnValidate() override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    void ValidateScore();

    UIRect* rectTransform = nullptr;
    std::shared_ptr<pw::Material> scratchMat;
    std::shared_ptr<pw::Material> splatMat;
    std::shared_ptr<RenderTexture> splatMap;
    float aspectRatio = 1.0f;
    std::shared_ptr<Texture> pixelTex;
    Ref<ScratchCardGameHandler> _gameHandler;
    bool isDragging = false;
    bool _reportedShader = false;
};

} // namespace pw::game
