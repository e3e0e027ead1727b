/*
 * Exposes SendEvent to scene data, marks its argument as the name of a broadcast event, and passes
 * that argument to StateMachine::Broadcast for the component's world.
 */
#include "game/story/SendGlobalEvent.h"

#include "platform/fsm/StateMachine.h"

namespace pw::game {

PW_COMPONENT(SendGlobalEvent, Component)

void SendGlobalEvent::Describe(TypeBuilder<SendGlobalEvent>& t) {
    t.Field("eventName", &SendGlobalEvent::eventName)
        .Method("SendEvent", &SendGlobalEvent::SendEvent)
        .ArgAs(0, FieldRole::BroadcastsEvent());
}

void SendGlobalEvent::SendEvent(std::string _eventName) {
    StateMachine::Broadcast(GetWorld(), _eventName);
}

} // namespace pw::game
