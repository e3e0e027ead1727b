/*
 * Feeds one renderer its own sketch shader inputs through a property block, among them a ramp
 * generated from HatchRamp. TakeRenderer fetches the renderer and empties the block, and must come
 * before Refresh, which only generates the ramp while _renderer is empty. Refresh then reads the
 * renderer's block, overwrites the inputs that are set and writes the block back. After the
 * renderer on the object has been replaced, RefreshShader is the call to use, since Refresh keeps
 * working with the one taken earlier.
 */
#include "game/effects/SketchShaderModifier.h"

#include "game/effects/RampTexture.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/MaterialRenderer.h"
#include "platform/render/Renderer.h"

namespace pw::game {

PW_COMPONENT(SketchShaderModifier, Component)

void SketchShaderModifier::Describe(TypeBuilder<SketchShaderModifier>& t) {
    t.Field("NoiseTexture", &SketchShaderModifier::NoiseTexture)
        .Field("HatchTexture", &SketchShaderModifier::HatchTexture)
        .Field("HatchRamp", &SketchShaderModifier::HatchRamp)
        .Field("UseGradient", &SketchShaderModifier::UseGradient)
        .Field("DisplacementAmount", &SketchShaderModifier::DisplacementAmount)
        .Field("NoiseScale", &SketchShaderModifier::NoiseScale)
        .Field("HatchScale", &SketchShaderModifier::HatchScale)
        .Field("NoiseTimeMultiplier", &SketchShaderModifier::NoiseTimeMultiplier)
        .Field("HatchTimeMultiplier", &SketchShaderModifier::HatchTimeMultiplier)
        .Field("wrapMode", &SketchShaderModifier::wrapMode)
        .Field("filterMode", &SketchShaderModifier::filterMode)
        .Field("anisoLevel", &SketchShaderModifier::anisoLevel)
        .Field("resolution", &SketchShaderModifier::resolution);
    t.Method("Refresh", &SketchShaderModifier::Refresh)
        .Method("RefreshShader", &SketchShaderModifier::RefreshShader);
}

void SketchShaderModifier::TakeRenderer() {
    _renderer = Ref<MaterialRenderer>(GetObject().Get<MaterialRenderer>());
    // A new block, so values gathered from a renderer taken earlier do not reach the next one.
    _propBlock = MaterialProperties();
    if (!_renderer) {
        Log::Error("SketchShaderModifier on " + GetObject().Path() + ": the object has no renderer to feed");
    }
}

void SketchShaderModifier::OnFirstFrame() {
    TakeRenderer();
    Refresh();
}

void SketchShaderModifier::RefreshShader() {
    TakeRenderer();
    Refresh();
}

std::shared_ptr<Texture> SketchShaderModifier::Generate(bool makeNoLongerReadable) {
    // The lambda runs only during this call, so it reads HatchRamp as it is now; later edits to
    // the gradient need another Refresh.
    return MakeRampTexture(
        static_cast<int>(resolution), wrapMode, filterMode, anisoLevel,
        [this](float t) { return HatchRamp.Evaluate(t); }, makeNoLongerReadable);
}

void SketchShaderModifier::Refresh() {
    texture.reset();
    // Generated even when UseGradient is off or there is no renderer, so Ramp() is up to date
    // either way. Passing false keeps the CPU pixels.
    texture = Generate(false);
    MaterialRenderer* renderer = _renderer.Get();
    if (renderer == nullptr) {
        return;
    }
    const std::string where = "SketchShaderModifier on " + GetObject().Path() + ": ";
    // The material serves only to check property names; the values themselves go into the block,
    // not into the material.
    std::shared_ptr<Material> material = renderer->DrawMaterial();
    if (!material) {
        if (Renderer* drawing = GetWorld().Find<Renderer>()) {
            material = drawing->WorldMaterial();
        }
    }
    // Reads the present block first, so properties that are not overwritten below survive the
    // write at the end.
    renderer->GetPropertyBlock(_propBlock);
    // Binds one input, telling once when the renderer's shader has no such property.
    auto check = [&](const char* field, const std::string& id) {
        // Only warns: the caller sets the value whatever the outcome, and with no material at all
        // the check stays silent.
        if (material && !MaterialHasProperty(*material, id)) {
            Log::Warning(where + field + ": the renderer's shader has no property " + id);
        }
    };
    // The ramp needs both the switch and a gradient with colour keys; otherwise the block's ramp
    // entry is not touched.
    if (UseGradient && !_hatchRampId.empty()) {
        if (HatchRamp.ColorKeys.empty()) {
            // A plain white ramp would wash the hatching out; the material's own ramp stays.
            Log::Warning(where + "HatchRamp has no colour keys; the material's own ramp is used");
        } else {
            check("HatchRamp", _hatchRampId);
            _propBlock.SetTexture(_hatchRampId, texture);
        }
    }
    if (NoiseTexture) {
        check("NoiseTexture", _noiseTexId);
        _propBlock.SetTexture(_noiseTexId, NoiseTexture.Shared());
    }
    if (HatchTexture) {
        check("HatchTexture", _hatchTextId);
        _propBlock.SetTexture(_hatchTextId, HatchTexture.Shared());
    }
    // Exact comparison with zero, here and for the scales below: a tiny or negative value such as
    // -0.01 still counts as set and is written.
    if (DisplacementAmount != 0.0f) {
        check("DisplacementAmount", _displacementId);
        _propBlock.SetFloat(_displacementId, DisplacementAmount);
    }
    if (NoiseScale != 0.0f) {
        check("NoiseScale", _noiseTexScaleId);
        _propBlock.SetFloat(_noiseTexScaleId, NoiseScale);
    }
    if (HatchScale != 0.0f) {
        check("HatchScale", _hatchTexScaleId);
        _propBlock.SetFloat(_hatchTexScaleId, HatchScale);
    }
    // The two time multipliers are whole numbers and go in through SetInt, unlike the floats
    // above.
    if (NoiseTimeMultiplier != 0) {
        check("NoiseTimeMultiplier", _noiseTimeMultiplier);
        _propBlock.SetInt(_noiseTimeMultiplier, NoiseTimeMultiplier);
    }
    if (HatchTimeMultiplier != 0) {
        check("HatchTimeMultiplier", _hatchTimeMultiplier);
        _propBlock.SetInt(_hatchTimeMultiplier, HatchTimeMultiplier);
    }
    // Reached only with a renderer present, so OnDestroy leaves the renderer alone if no Refresh
    // ever got this far.
    _isChanged = true;
    renderer->SetPropertyBlock(_propBlock);
}

void SketchShaderModifier::OnDestroy() {
    // Drops only this component's hold on the ramp; other shared pointers to it, such as one
    // copied from Ramp(), keep it alive.
    texture.reset();
    if (_isChanged) {
        // The renderer may be gone before this component, hence the lookup through the Ref.
        if (MaterialRenderer* renderer = _renderer.Get()) {
            renderer->DestroyOwnMaterial();
        }
    }
}

} // namespace pw::game
