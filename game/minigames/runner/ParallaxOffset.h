#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {
class MaterialRenderer;
class RawImage;
} // namespace pw

namespace pw::game {

// Scrolls the main texture of its renderer (or, without one, of its raw image's material) by
// Speed / 300 times the level speed (1 without a level) per second, wrapping at 1.
class ParallaxOffset : public Component {
    PW_TYPE(ParallaxOffset)
public:
    float Speed = 0.0f;

    // The last one that started.
    static ParallaxOffset* CurrentParallaxOffset();

    static void Describe(TypeBuilder<ParallaxOffset>& t);

    float Position() const { return _position; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<RawImage> _rawImage;
    Ref<MaterialRenderer> _renderer;
    Vec2 _newOffset{0.0f};
    float _position = 0.0f;
    float yOffset = 0.0f;
};

} // namespace pw::game
