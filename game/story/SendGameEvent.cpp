/*
 * Lets a binding name a game event by string and passes it to the GameEvents of the component's
 * world.
 */
#include "game/story/SendGameEvent.h"

#include "platform/core/World.h"
#include "platform/uikit/GameEvents.h"

namespace pw::game {

PW_COMPONENT(SendGameEvent, Component)

void SendGameEvent::Describe(TypeBuilder<SendGameEvent>& t) {
    t.Method("SendEvent", &SendGameEvent::SendEvent);
}

void SendGameEvent::SendEvent(std::string gameEvent) {
    GetWorld().Get<GameEvents>().Send(gameEvent);
}

} // namespace pw::game
