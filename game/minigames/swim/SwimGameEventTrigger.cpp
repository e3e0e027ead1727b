/*
 * Passes the swimmer's entry on to the wired listeners, then switches itself off.
 */
#include "game/minigames/swim/SwimGameEventTrigger.h"

#include "game/minigames/swim/Swimmer.h"
#include "platform/physics/Collider2D.h"

namespace pw::game {

PW_COMPONENT(SwimGameEventTrigger, Component)

void SwimGameEventTrigger::Describe(TypeBuilder<SwimGameEventTrigger>& t) {
    t.Field("TriggerEvent", &SwimGameEventTrigger::TriggerEvent);
}

void SwimGameEventTrigger::OnTriggerEnter(Collider2D& other) {
    // Other colliders leave the zone armed for the swimmer.
    if (!IsSwimmer(other)) {
        return;
    }
    TriggerEvent.Raise();
    SetEnabled(false);
}

} // namespace pw::game
