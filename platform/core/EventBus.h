#pragma once

#include "platform/core/World.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pw {

// A bus of named events that every listener receives and compares: the listener list behind the
// game's and the toolkit's event services.
//
// Delivery is immediate and synchronous: Deliver calls every listener before it returns, in the
// order they subscribed. A listener may send further events (they are delivered at once, inside
// the outer delivery), subscribe (the new listener hears the next event, not the current one),
// unsubscribe itself or others (a listener removed before its turn is not called) or destroy the
// bus during delivery.
class EventBus {
public:
    using Listener = std::function<void(const std::string& name)>;

    EventBus() = default;
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;
    virtual ~EventBus();

    // Returns an id for Unsubscribe; 0 for an empty listener, which is not added (logged under
    // the name of the bus).
    int Subscribe(Listener listener);
    void Unsubscribe(int id);
    bool IsSubscribed(int id) const;
    std::size_t ListenerCount() const { return _listeners.size(); }

    // Whether the bus still exists; scoped subscriptions hold it weakly.
    std::weak_ptr<bool> AliveToken() const { return _alive; }

    // Delivers name to every listener (see above); with tracing on, first logs "LABEL: NAME".
    void Send(const std::string& name);

protected:
    // busName names the bus in its error messages; traceLabel starts its trace lines.
    EventBus(std::string busName, std::string traceLabel, bool trace)
        : _busName(std::move(busName)), _traceLabel(std::move(traceLabel)), _trace(trace) {}
    void Deliver(const std::string& name);

private:
    struct Entry {
        int Id;
        std::shared_ptr<Listener> Fn;
    };
    std::string _busName = "EventBus";
    std::string _traceLabel;
    bool _trace = false;
    std::vector<Entry> _listeners;
    std::vector<int> _ids; // the snapshot of the outermost delivery, kept to save allocations
    int _nextId = 1;
    int _depth = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// A subscription to the Bus service of a world that ends with its owner: keep one as a member of
// a component and it unsubscribes when reset, reassigned or destroyed, even after the bus is gone.
template <typename Bus> class EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(Bus& bus, EventBus::Listener listener) { Attach(bus, std::move(listener)); }
    ~EventSubscription() { Reset(); }
    EventSubscription(EventSubscription&& other) noexcept { Take(other); }
    EventSubscription& operator=(EventSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    // Subscribes to the bus of world, ending any earlier subscription first.
    void Listen(World& world, EventBus::Listener listener) {
        Reset();
        Attach(world.Get<Bus>(), std::move(listener));
    }
    void Reset() {
        if (_bus != nullptr && !_alive.expired()) {
            _bus->Unsubscribe(_id);
        }
        _bus = nullptr;
        _alive.reset();
        _id = 0;
    }
    bool IsActive() const { return _bus != nullptr && !_alive.expired() && _bus->IsSubscribed(_id); }

private:
    void Attach(Bus& bus, EventBus::Listener listener) {
        _bus = &bus;
        _alive = bus.AliveToken();
        _id = bus.Subscribe(std::move(listener));
    }
    void Take(EventSubscription& other) {
        _bus = other._bus;
        _alive = std::move(other._alive);
        _id = other._id;
        other._bus = nullptr;
        other._id = 0;
    }

    Bus* _bus = nullptr;
    std::weak_ptr<bool> _alive;
    int _id = 0;
};

} // namespace pw
