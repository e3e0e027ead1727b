#pragma once

#include "platform/core/Component.h"

#include <string>

namespace pw::game {

// A target for designer bindings that broadcasts a state-machine event to every machine.
class SendGlobalEvent : public Component {
    PW_TYPE(SendGlobalEvent)
public:
    // Kept as scene data; the event sent is the one given to SendEvent.
    std::string eventName;

    static void Describe(TypeBuilder<SendGlobalEvent>& t);

    // Sends the event to every active state machine of the loaded scenes.
    void SendEvent(std::string _eventName);
};

} // namespace pw::game
