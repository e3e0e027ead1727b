#pragma once

#include "platform/core/EventBus.h"
#include "platform/core/World.h"

#include <string>

namespace pw::toolkit {

// The toolkit's own bus of named events ("GameStart", "LifeLost", "Pause", "Jump"...), delivered
// at once in the order the listeners subscribed (see EventBus for what listeners may do during a
// delivery). With tracing on, every event is logged as "toolkit-event: NAME".
class ToolkitEvents : public Service, public EventBus {
public:
    static constexpr int ServicePriority = 1100;

    explicit ToolkitEvents(World& world)
        : EventBus("ToolkitEvents", "toolkit-event", world.Options().Trace) {}

    // Sends on the bus of the world.
    static void Trigger(World& world, const std::string& name) { world.Get<ToolkitEvents>().Send(name); }
};

using ToolkitEventSubscription = EventSubscription<ToolkitEvents>;

} // namespace pw::toolkit
