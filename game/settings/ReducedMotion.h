#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// Puts the player's "ReducedMotion" preference in force each frame: the tween package's reduced
// motion (gentle eases, shakes and punches at a fifth of their strength) and, on every step
// sequencer, pans twice as fast (PanSpeedFactor 2). Lives with the scene-surviving managers.
class ReducedMotion : public Component {
    PW_TYPE(ReducedMotion)
public:
    // The pan speed factor under reduced motion; default 2.
    float PanSpeed = 2.0f;

    static void Describe(TypeBuilder<ReducedMotion>& t);

    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }

private:
    void Apply();
};

} // namespace pw::game
