#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw::game {

// When enabled, looks straight up for ground (layer "Ground") within RaycastLength and, on a
// hit, moves to that ground object's position plus PositionOffset.
class RepositionOnStart2D : public Component {
    PW_TYPE(RepositionOnStart2D)
public:
    Vec3 PositionOffset{0.0f};

    static void Describe(TypeBuilder<RepositionOnStart2D>& t);
    void OnEnable() override;

protected:
    // Units; default 20.
    float RaycastLength = 20.0f;
};

} // namespace pw::game
