#pragma once

#include "platform/core/Component.h"

#include <string>

namespace pw::game {

// A target for designer bindings that sends a game event on the game-event bus.
class SendGameEvent : public Component {
    PW_TYPE(SendGameEvent)
public:
    static void Describe(TypeBuilder<SendGameEvent>& t);

    // Sends the game event of that name (delivered at once to every listener).
    void SendEvent(std::string gameEvent);
};

} // namespace pw::game
