/*
 * Looks up the running world's event bus, or nullptr without a world.
 */
#include "platform/uikit/GameEvents.h"

namespace pw {

GameEvents* GameEvents::Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Get<GameEvents>() : nullptr;
}

} // namespace pw
