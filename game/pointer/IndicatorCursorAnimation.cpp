/*
 * Forwards the press and then the release to the cursor manager, taking the release position from
 * the event itself. Without a manager both do nothing, so the object works without cursor
 * feedback.
 */
#include "game/pointer/IndicatorCursorAnimation.h"

#include "game/pointer/CursorManager.h"
#include "platform/input/PointerEvent.h"

namespace pw::game {

PW_COMPONENT(IndicatorCursorAnimation, Component)

void IndicatorCursorAnimation::OnPointerDown(const PointerEvent&) {
    if (CursorManager* manager = CursorManager::Instance()) {
        manager->ClickedObject();
    }
}

void IndicatorCursorAnimation::OnPointerUp(const PointerEvent& event) {
    if (CursorManager* manager = CursorManager::Instance()) {
        manager->IndicatorClick(event.Position);
    }
}

} // namespace pw::game
