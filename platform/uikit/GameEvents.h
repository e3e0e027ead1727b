#pragma once

#include "platform/core/EventBus.h"
#include "platform/core/World.h"

namespace pw {

// The game-event bus of one world: named events that every listener receives and compares,
// delivered at once in the order the listeners subscribed (see EventBus for what listeners may
// do during a delivery). With the world's Trace option on, every sent event is logged as
// "game-event: NAME".
class GameEvents : public Service, public EventBus {
public:
    static constexpr int ServicePriority = 1000;

    explicit GameEvents(World& world) : EventBus("GameEvents", "game-event", world.Options().Trace) {}

    // The bus of the running world (nullptr when no world runs).
    static GameEvents* Current();
};

using GameEventSubscription = EventSubscription<GameEvents>;

} // namespace pw
