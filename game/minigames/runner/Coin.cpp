/*
 * Adds the coin's points to the current run when picked; without a run manager the pick-up scores
 * nothing.
 */
#include "game/minigames/runner/Coin.h"

#include "platform/toolkit/RunManager.h"

namespace pw::game {

PW_COMPONENT(Coin, toolkit::Pickable)

void Coin::Describe(TypeBuilder<Coin>& t) {
    t.Field("PointsToAdd", &Coin::PointsToAdd);
}

void Coin::Picked() {
    if (toolkit::RunManager* run = toolkit::RunManager::Instance()) {
        run->AddPoints(static_cast<float>(PointsToAdd));
    }
}

} // namespace pw::game
