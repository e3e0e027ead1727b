#include "platform/uikit/GameEvents.h"

#include "platform/core/Log.h"

namespace pw {

GameEvents* GameEvents::Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Get<GameEvents>() : nullptr;
}

void GameEvents::Send(const std::string& name) {
    if (_world.Options().Trace) {
        Log::Info("game-event: " + name);
    }
    Deliver(name);
}

} // namespace pw
