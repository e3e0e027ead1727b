#pragma once

#include "platform/toolkit/Pickable.h"

namespace pw::game {

// A pick-up that multiplies the level speed by SpeedFactor (default 2) for EffectDuration
// seconds (default 5).
class SpeedBonus : public toolkit::Pickable {
    PW_TYPE(SpeedBonus)
public:
    float SpeedFactor = 2.0f;
    float EffectDuration = 5.0f;

    static void Describe(TypeBuilder<SpeedBonus>& t);
    void Picked() override;
};

} // namespace pw::game
