/*
 * Turns a pointer press on this object into the game event "UIClicked"; it keeps no state between
 * presses.
 */
#include "game/pointer/IgnoreStateMachineMouseUp.h"

#include "platform/core/World.h"
#include "platform/uikit/GameEvents.h"

namespace pw::game {

PW_COMPONENT(IgnoreStateMachineMouseUp, Component)

void IgnoreStateMachineMouseUp::OnPointerDown(const PointerEvent&) {
    GetWorld().Get<GameEvents>().Send("UIClicked");
}

} // namespace pw::game
