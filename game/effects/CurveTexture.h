#pragma once

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace pw::game {

// Bakes four curves (red, green, blue, alpha along 0..1) into a one-pixel-high ramp and hands it
// to a material property of the renderer on its object, or, when propertyName is empty, to the
// global shader property globalName. Acts on the first frame and on Refresh.
class CurveTexture : public Component {
    PW_TYPE(CurveTexture)
public:
    // Width in pixels of the generated ramp.
    enum class Resolution { k16 = 16, k32 = 32, k64 = 64, k128 = 128, k256 = 256, k512 = 512 };
    PW_NESTED_ENUM(Resolution, {"k16", 16}, {"k32", 32}, {"k64", 64}, {"k128", 128}, {"k256", 256},
                   {"k512", 512})

    // Each channel's value along the ramp; default a straight line from (0, 0) to (1, 1).
    Curve R = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Curve G = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Curve B = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Curve A = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    WrapMode wrapMode = WrapMode::Clamp;
    FilterMode filterMode = FilterMode::Bilinear;
    int anisoLevel = 1;
    Resolution resolution = Resolution::k256;
    // The material property that receives the ramp; empty: the global property instead.
    std::string propertyName;
    // Writes into the renderer's shared material (every renderer using it) instead of its own copy.
    bool useSharedMaterial = false;
    // The global shader property that receives the ramp when propertyName is empty.
    std::string globalName;

    static void Describe(TypeBuilder<CurveTexture>& t);

    void OnFirstFrame() override;
    void OnDestroy() override;

    // Regenerates the ramp and hands it on.
    void Refresh();
    // A ramp from R, G, B and A; makeNoLongerReadable drops its CPU pixels once uploaded.
    std::shared_ptr<Texture> Generate(bool makeNoLongerReadable);

    // The generated ramp (owned by this component).
    const std::shared_ptr<Texture>& Ramp() const { return texture; }

private:
    // Takes the ramp back from wherever it was handed.
    void Unbind();

    std::shared_ptr<Texture> texture;
    // Where the ramp went, so that destroying it leaves no stale binding behind.
    std::weak_ptr<Material> _boundMaterial;
    std::string _boundName;
    bool _boundGlobal = false;
};

} // namespace pw::game
