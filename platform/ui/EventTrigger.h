#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"

#include <vector>

namespace pw {

enum class TriggerEvent { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };
PW_ENUM(TriggerEvent, {"PointerDown", 0}, {"PointerUp", 1}, {"PointerClick", 2}, {"BeginDrag", 3},
        {"Drag", 4}, {"EndDrag", 5})

// One entry of an event trigger: the pointer message it answers and the calls it makes.
struct EventTriggerEntry {
    TriggerEvent EventID = TriggerEvent::PointerDown;
    DesignerEvent Callback;
    static void Describe(RecordBuilder<EventTriggerEntry>& r);
};

// Turns the pointer messages of its object into designer calls. Each entry whose EventID
// matches is raised at once, in entry order, with one argument: the pointer event as a value
// {"Position": [x, y], "Delta": [x, y], "PressPosition": [x, y], "Button": 0 or 1}. During the
// call, LastEvent() holds the whole event for code that needs more.
class EventTrigger : public Component {
    PW_TYPE(EventTrigger)
public:
    std::vector<EventTriggerEntry> Entries;

    static void Describe(TypeBuilder<EventTrigger>& t);

    // Adds a listener in code to the (new or existing) entry for an event.
    int AddListener(TriggerEvent id, DesignerEvent::Listener listener);
    const PointerEvent* LastEvent() const { return _current; }
    // The value form of a pointer event that entries receive.
    static Value EventValue(const PointerEvent& event);

    void OnPointerDown(const PointerEvent& event) override { Fire(TriggerEvent::PointerDown, event); }
    void OnPointerUp(const PointerEvent& event) override { Fire(TriggerEvent::PointerUp, event); }
    void OnPointerClick(const PointerEvent& event) override { Fire(TriggerEvent::PointerClick, event); }
    void OnBeginDrag(const PointerEvent& event) override { Fire(TriggerEvent::BeginDrag, event); }
    void OnDrag(const PointerEvent& event) override { Fire(TriggerEvent::Drag, event); }
    void OnEndDrag(const PointerEvent& event) override { Fire(TriggerEvent::EndDrag, event); }

private:
    void Fire(TriggerEvent id, const PointerEvent& event);
    const PointerEvent* _current = nullptr;
};

} // namespace pw
