#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"
#include "platform/physics/Physics2D.h"

namespace pw::game {

// A zone that raises TriggerEvent once, when the swimmer enters it.
class SwimGameEventTrigger : public Component {
    PW_TYPE(SwimGameEventTrigger)
public:
    DesignerEvent TriggerEvent;

    static void Describe(TypeBuilder<SwimGameEventTrigger>& t);
    void OnTriggerEnter(Collider2D& other) override;
};

} // namespace pw::game
