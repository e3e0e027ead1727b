#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// On a clickable hint object with a collider: a press claims it (no plain-click effect), the
// release shows the cursor manager's indicator effect at the pointer.
class IndicatorCursorAnimation : public Component {
    PW_TYPE(IndicatorCursorAnimation)
public:
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
};

} // namespace pw::game
