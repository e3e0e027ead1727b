#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// Drifts its object: MoveSpeed is added to the world position every frame (a fixed step per
// frame, not scaled by the frame time).
class MovingBackgrounds : public Component {
    PW_TYPE(MovingBackgrounds)
public:
    // World units per frame.
    Vec3 MoveSpeed{0.0f};

    static void Describe(TypeBuilder<MovingBackgrounds>& t);

    void OnFrame() override;
};

} // namespace pw::game
