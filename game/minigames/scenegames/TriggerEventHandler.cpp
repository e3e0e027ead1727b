/*
 * Filters trigger entries by tag and passes the matching ones on; others are dropped silently, and
 * nothing is remembered, so each matching entry raises the event again.
 */
#include "game/minigames/scenegames/TriggerEventHandler.h"

#include "platform/physics/Collider2D.h"

namespace pw::game {

PW_COMPONENT(TriggerEventHandler, Component)

void TriggerEventHandler::Describe(TypeBuilder<TriggerEventHandler>& t) {
    t.Field("TriggerEnterEvent", &TriggerEventHandler::TriggerEnterEvent)
        .Field("_triggerTag", &TriggerEventHandler::_triggerTag);
}

void TriggerEventHandler::OnTriggerEnter(Collider2D& other) {
    if (other.GetObject().CompareTag(_triggerTag)) {
        TriggerEnterEvent.Raise();
    }
}

} // namespace pw::game
