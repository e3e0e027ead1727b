#pragma once

#include "platform/render/MaterialRenderer.h"
#include "platform/render/Sprite.h"

namespace pw {

// Draws the particles of the ParticleSystem on its object, each a square of the particle's size
// and colour facing the camera, showing Sprite (a soft round dot when none is set).
class ParticleRenderer : public MaterialRenderer {
    PW_TYPE(ParticleRenderer)
public:
    AssetRef<pw::Sprite> Sprite;

    static void Describe(TypeBuilder<ParticleRenderer>& t);
    void Submit(Renderer& renderer) override;

    // The soft dot used without a sprite (made once).
    static std::shared_ptr<Texture> SoftDot();
};

} // namespace pw
