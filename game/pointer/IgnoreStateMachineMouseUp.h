#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// On a UI element (or a collider) whose presses must not also count as presses on the scene
// behind it: a press sends the game event "UIClicked", which makes every ClickableObject ignore
// its next release.
class IgnoreStateMachineMouseUp : public Component {
    PW_TYPE(IgnoreStateMachineMouseUp)
public:
    void OnPointerDown(const PointerEvent& event) override;
};

} // namespace pw::game
