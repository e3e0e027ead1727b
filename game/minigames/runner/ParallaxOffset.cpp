/*
 * Scrolls a texture by moving its offset while the object itself stays put. The first frame picks
 * the target, a renderer before a raw image, and registers this instance as the current one. Each
 * later frame advances one running position and writes it to that target.
 */
#include "game/minigames/runner/ParallaxOffset.h"

#include "platform/core/World.h"
#include "platform/render/MaterialRenderer.h"
#include "platform/toolkit/RunLevel.h"
#include "platform/ui/RawImage.h"

namespace pw::game {

PW_COMPONENT(ParallaxOffset, Component)

namespace {
Ref<ParallaxOffset> current;
} // namespace

ParallaxOffset* ParallaxOffset::CurrentParallaxOffset() {
    return current.Get();
}

void ParallaxOffset::Describe(TypeBuilder<ParallaxOffset>& t) {
    t.Field("Speed", &ParallaxOffset::Speed);
}

void ParallaxOffset::OnFirstFrame() {
    current = Ref<ParallaxOffset>(this);
    if (auto* renderer = Get<MaterialRenderer>()) {
        _renderer = Ref<MaterialRenderer>(renderer);
    } else if (auto* image = Get<RawImage>()) {
        _rawImage = Ref<RawImage>(image);
    }
}

void ParallaxOffset::OnFrame() {
    MaterialRenderer* renderer = _renderer.Get();
    RawImage* image = _rawImage.Get();
    if (renderer == nullptr && image == nullptr) {
        return;
    }
    toolkit::RunLevel* level = toolkit::RunLevel::Current();
    float levelSpeed = level != nullptr ? level->LevelSpeed() : 1.0f;
    // Speed 30 at level speed 1 adds 0.1 per second, so the texture takes ten seconds to come
    // round.
    _position += (Speed / 300.0f) * levelSpeed * static_cast<float>(GetWorld().GetTime().DeltaTime);
    if (_position > 1.0f) {
        // Subtracting 1 instead of setting 0 keeps the overshoot: 1.004 becomes 0.004.
        _position -= 1.0f;
    }
    _newOffset = Vec2(_position, yOffset);
    if (renderer != nullptr) {
        renderer->OwnMaterial()->MainTextureOffset = _newOffset;
    }
    if (image != nullptr && image->Material) {
        image->Material->MainTextureOffset = _newOffset;
    }
}

} // namespace pw::game
