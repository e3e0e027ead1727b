/*
 * Passes the factor and duration to the level manager when the bonus is picked; nothing here
 * counts the time, and without a level the speed is untouched.
 */
#include "game/minigames/runner/SpeedBonus.h"

#include "game/minigames/runner/LevelManager.h"

namespace pw::game {

PW_COMPONENT(SpeedBonus, toolkit::Pickable)

void SpeedBonus::Describe(TypeBuilder<SpeedBonus>& t) {
    t.Field("SpeedFactor", &SpeedBonus::SpeedFactor).Field("EffectDuration", &SpeedBonus::EffectDuration);
}

void SpeedBonus::Picked() {
    if (LevelManager* level = LevelManager::Instance()) {
        level->TemporarilyMultiplySpeed(SpeedFactor, EffectDuration);
    }
}

} // namespace pw::game
