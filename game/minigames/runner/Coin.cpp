/*
 * Gives each of the two pick-ups its effect: a coin pays points into the run, a speed bonus asks
 * the level for a timed boost, and without the manager concerned nothing happens.
 */
#include "game/minigames/runner/Coin.h"

#include "game/minigames/runner/LevelManager.h"
#include "platform/toolkit/RunManager.h"

namespace pw::game {

PW_COMPONENT(Coin, toolkit::Pickable)
PW_COMPONENT(SpeedBonus, toolkit::Pickable)

void Coin::Describe(TypeBuilder<Coin>& t) {
    t.Field("PointsToAdd", &Coin::PointsToAdd);
}

void Coin::Picked() {
    if (toolkit::RunManager* run = toolkit::RunManager::Instance()) {
        run->AddPoints(static_cast<float>(PointsToAdd));
    }
}

void SpeedBonus::Describe(TypeBuilder<SpeedBonus>& t) {
    t.Field("SpeedFactor", &SpeedBonus::SpeedFactor).Field("EffectDuration", &SpeedBonus::EffectDuration);
}

void SpeedBonus::Picked() {
    if (LevelManager* level = LevelManager::Instance()) {
        // A second bonus replaces a running one: factor 2 twice at speed 10 gives 20, not 40.
        level->TemporarilyMultiplySpeed(SpeedFactor, EffectDuration);
    }
}

} // namespace pw::game
