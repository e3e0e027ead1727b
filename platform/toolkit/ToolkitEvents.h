#pragma once

#include "platform/core/World.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pw::toolkit {

// The toolkit's own bus of named events ("GameStart", "LifeLost", "Pause", "Jump"...). Delivery
// is immediate: Send calls the listeners at once, in the order they subscribed. A listener added
// during a delivery first hears the next event; one removed during a delivery is not called.
// With tracing on, every event is logged as "toolkit-event: NAME".
class ToolkitEvents : public Service {
public:
    using Listener = std::function<void(const std::string&)>;

    explicit ToolkitEvents(World& world);
    ~ToolkitEvents() override;

    // Sends on the bus of the world.
    static void Trigger(World& world, const std::string& name) { world.Get<ToolkitEvents>().Send(name); }

    void Send(const std::string& name);
    // Returns an id for Unsubscribe (0 for an empty listener, which is not added).
    int Subscribe(Listener listener);
    void Unsubscribe(int id);
    std::size_t ListenerCount() const { return _listeners.size(); }
    std::weak_ptr<bool> AliveToken() const { return _alive; }

private:
    struct Entry {
        int Id;
        std::shared_ptr<Listener> Fn;
    };
    World& _world;
    std::vector<Entry> _listeners;
    std::vector<int> _ids; // reused snapshot of a delivery
    int _nextId = 1;
    int _depth = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// A subscription that ends with its owner (or with Reset); safe after the bus is gone.
class ToolkitEventSubscription {
public:
    ToolkitEventSubscription() = default;
    ~ToolkitEventSubscription() { Reset(); }
    ToolkitEventSubscription(const ToolkitEventSubscription&) = delete;
    ToolkitEventSubscription& operator=(const ToolkitEventSubscription&) = delete;

    void Listen(World& world, ToolkitEvents::Listener listener);
    void Reset();
    bool IsListening() const { return _id != 0 && !_alive.expired(); }

private:
    ToolkitEvents* _bus = nullptr;
    std::weak_ptr<bool> _alive;
    int _id = 0;
};

} // namespace pw::toolkit
