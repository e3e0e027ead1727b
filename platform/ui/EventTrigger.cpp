/*
 * Maps kinds of pointer event to callbacks. AddListener files a listener under the first entry
 * with its id, or a new entry if there is none, and Fire raises the matching entries with the
 * pointer data packed into one Value.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/input/PointerEvent.h"

namespace pw {

PW_COMPONENT(EventTrigger, Component)

void EventTriggerEntry::Describe(RecordBuilder<EventTriggerEntry>& r) {
    r.Field("EventID", &EventTriggerEntry::EventID);
    r.Field("Callback", &EventTriggerEntry::Callback);
}

void EventTrigger::Describe(TypeBuilder<EventTrigger>& t) {
    t.Field("Entries", &EventTrigger::Entries);
}

int EventTrigger::AddListener(TriggerEvent id, DesignerEvent::Listener listener) {
    for (EventTriggerEntry& entry : Entries) {
        if (entry.EventID == id) {
            return entry.Callback.AddListener(std::move(listener));
        }
    }
    Entries.push_back({id, {}});
    return Entries.back().Callback.AddListener(std::move(listener));
}

Value EventTrigger::EventValue(const PointerEvent& event) {
    // Button is 1 for the secondary button and 0 for every other one.
    return Value{{"Position", {event.Position.x, event.Position.y}},
                 {"Delta", {event.Delta.x, event.Delta.y}},
                 {"PressPosition", {event.PressPosition.x, event.PressPosition.y}},
                 {"Button", event.Button == PointerButton::Secondary ? 1 : 0}};
}

void EventTrigger::Fire(TriggerEvent id, const PointerEvent& event) {
    const PointerEvent* previous = _current;
    // The pointer is held only while Fire runs; putting the previous one back lets a callback fire
    // another event without losing the outer one.
    _current = &event;
    Value value = EventValue(event);
    // By index: a call may add entries.
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        if (Entries[i].EventID == id) {
            Entries[i].Callback.Raise({value});
        }
    }
    _current = previous;
}

} // namespace pw
