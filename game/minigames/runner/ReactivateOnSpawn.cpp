/*
 * Switches its object on when asked, which Spawner does for the direct children of a piece it has
 * just activated, unless ShouldReactivate is off.
 */
#include "game/minigames/runner/ReactivateOnSpawn.h"

namespace pw::game {

PW_COMPONENT(ReactivateOnSpawn, Component)

void ReactivateOnSpawn::Describe(TypeBuilder<ReactivateOnSpawn>& t) {
    t.Field("ShouldReactivate", &ReactivateOnSpawn::ShouldReactivate);
    t.Method("Reactivate", &ReactivateOnSpawn::Reactivate);
}

void ReactivateOnSpawn::Reactivate() {
    if (ShouldReactivate) {
        GetObject().SetActive(true);
    }
}

} // namespace pw::game
