#pragma once

#include "platform/core/Component.h"
#include "platform/core/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace pw {
class MaterialRenderer;
}

namespace pw::game {

// Gives the renderer on its object its own inputs of the sketch material (noise, hatching, the
// hatching ramp, displacement, texture scales and time multipliers) through a property block, so
// every sketched object keeps sharing the one material. The ramp is generated from HatchRamp.
// Acts on the first frame and on Refresh; a zero value or an unset texture leaves that input at
// the material's own value.
class SketchShaderModifier : public Component {
    PW_TYPE(SketchShaderModifier)
public:
    // Width in pixels of the generated ramp.
    enum class Resolution { k16 = 16, k32 = 32, k64 = 64, k128 = 128, k256 = 256, k512 = 512 };
    PW_NESTED_ENUM(Resolution, {"k16", 16}, {"k32", 32}, {"k64", 64}, {"k128", 128}, {"k256", 256},
                   {"k512", 512})

    // Bound to "_NoiseTex" when set.
    AssetRef<Texture> NoiseTexture;
    // Bound to "_HatchTex" when set.
    AssetRef<Texture> HatchTexture;
    // Source of the generated ramp.
    Gradient HatchRamp;
    // Binds the generated ramp to "_HatchRamp". Default off.
    bool UseGradient = false;
    // Bound to "_DisplacementAmount" when not 0 (texture coordinates the noise pushes the picture).
    float DisplacementAmount = 0.0f;
    // Bound to "_NoiseTexScale" when not 0 (noise repeats per world unit).
    float NoiseScale = 0.0f;
    // Bound to "_HatchTexScale" when not 0 (hatching repeats per world unit).
    float HatchScale = 0.0f;
    // Bound to "_NoiseTimeMultiplier" when not 0 (noise redraws per second).
    int NoiseTimeMultiplier = 0;
    // Bound to "_HatchTimeMultiplier" when not 0 (hatching redraws per second).
    int HatchTimeMultiplier = 0;
    // Sampling settings of the generated ramp.
    WrapMode wrapMode = WrapMode::Clamp;
    FilterMode filterMode = FilterMode::Bilinear;
    int anisoLevel = 1;
    Resolution resolution = Resolution::k32;

    static void Describe(TypeBuilder<SketchShaderModifier>& t);

    void OnFirstFrame() override;
    void OnDestroy() override;

    // Regenerates the ramp and binds every input again.
    void Refresh();
    // Takes the renderer again with a fresh property block, then Refresh.
    void RefreshShader();
    // A ramp from HatchRamp; makeNoLongerReadable drops its CPU pixels once uploaded.
    std::shared_ptr<Texture> Generate(bool makeNoLongerReadable);

    // The generated ramp (owned by this component).
    const std::shared_ptr<Texture>& Ramp() const { return texture; }

private:
    void TakeRenderer();

    std::string _noiseTexId = "_NoiseTex";
    std::string _hatchTextId = "_HatchTex";
    std::string _hatchRampId = "_HatchRamp";
    std::string _displacementId = "_DisplacementAmount";
    std::string _noiseTexScaleId = "_NoiseTexScale";
    std::string _hatchTexScaleId = "_HatchTexScale";
    std::string _noiseTimeMultiplier = "_NoiseTimeMultiplier";
    std::string _hatchTimeMultiplier = "_HatchTimeMultiplier";
    Ref<MaterialRenderer> _renderer;
    MaterialProperties _propBlock;
    std::shared_ptr<Texture> texture;
    bool _isChanged = false;
};

} // namespace pw::game
