#pragma once

#include "platform/core/Component.h"
#include "platform/fsm/StateMachine.h"
#include "platform/uikit/GameEvents.h"

#include <string>

namespace pw::game {

// On a scene object with a collider: its release sends ExternalEventName to
// ExternalStateMachine, unless the cursor manager's click cooldown is on or the release belongs
// to a press on a UI element (the game event "UIClicked" came since its last release).
class ClickableObject : public Component {
    PW_TYPE(ClickableObject)
public:
    Ref<StateMachine> ExternalStateMachine;
    std::string ExternalEventName;

    static void Describe(TypeBuilder<ClickableObject>& t);

    bool UIClicked() const { return _UIClicked; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    bool _UIClicked = false;
    GameEventSubscription _events;
};

} // namespace pw::game
