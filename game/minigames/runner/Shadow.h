#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics2D.h"

#include <cstdint>

namespace pw {
class BoxCollider2D;
}

namespace pw::game {

// A drop shadow on the ground below its object: placed where a ray straight down meets
// GroundMask, shifted sideways and shrunk the higher the object flies, hidden when no ground
// lies below.
class Shadow : public Component {
    PW_TYPE(Shadow)
public:
    AssetRef<Template> ShadowTemplate;
    // Layers the ray meets; default none (0: the shadow never finds ground).
    std::uint32_t GroundMask = 0;
    // Units; default 10.
    float _rayLength = 10.0f;
    Vec3 ShadowOffset{0.0f};
    // Default 10 and -3: a shift of -0.3 units per unit of height.
    float MaximumVerticalDistance = 10.0f;
    float ShadowMaxHorizontalDistance = -3.0f;

    static void Describe(TypeBuilder<Shadow>& t);

    Object* ShadowObject() const { return _shadow.Get(); }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    RayHit2D Cast();
    Ref<Object> _shadow;
    Ref<BoxCollider2D> _boxCollider;
    RayHit2D _hit;
    Vec3 _initialScale{1.0f};
    Vec3 _shadowOffsetBasedOnHeight{0.0f};
};

} // namespace pw::game
