#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"

#include <string>

namespace pw::game {

// Raises TriggerEnterEvent (at once, listeners in wiring order) when a collider tagged
// _triggerTag enters the object's trigger.
class TriggerEventHandler : public Component {
    PW_TYPE(TriggerEventHandler)
public:
    DesignerEvent TriggerEnterEvent;
    // Default "Player".
    std::string _triggerTag = "Player";

    static void Describe(TypeBuilder<TriggerEventHandler>& t);

    void OnTriggerEnter(Collider2D& other) override;
};

} // namespace pw::game
