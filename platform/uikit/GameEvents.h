#pragma once

#include "platform/core/World.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// The game-event bus of one world: named events that every listener receives and compares.
//
// Delivery is immediate and synchronous: Send calls every listener before it returns, in the
// order they subscribed. A listener may send further events (they are delivered at once, inside
// the outer delivery), subscribe (the new listener hears the next event, not the current one),
// unsubscribe itself or others (a listener removed before its turn is not called) or destroy its
// owner during delivery. With the world's Trace option on, every sent event is logged as
// "game-event: NAME".
class GameEvents : public Service {
public:
    using Listener = std::function<void(const std::string& name)>;

    explicit GameEvents(World& world);
    ~GameEvents() override;

    // The bus of the running world (nullptr when no world runs).
    static GameEvents* Current();

    void Send(const std::string& name);
    // Returns an id for Unsubscribe (never 0).
    int Subscribe(Listener listener);
    void Unsubscribe(int id);
    bool IsSubscribed(int id) const;
    std::size_t ListenerCount() const { return _listeners.size(); }

    // Whether the bus still exists; scoped subscriptions hold it weakly.
    std::weak_ptr<bool> AliveToken() const { return _alive; }

private:
    struct Entry {
        int Id;
        std::shared_ptr<Listener> Fn;
    };
    World& _world;
    std::vector<Entry> _listeners;
    int _nextId = 1;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// A subscription that ends with its owner: keep one as a member of a component and it
// unsubscribes when reset, reassigned or destroyed, even after the bus is gone.
class GameEventSubscription {
public:
    GameEventSubscription() = default;
    GameEventSubscription(GameEvents& bus, GameEvents::Listener listener);
    ~GameEventSubscription() { Reset(); }
    GameEventSubscription(GameEventSubscription&& other) noexcept;
    GameEventSubscription& operator=(GameEventSubscription&& other) noexcept;
    GameEventSubscription(const GameEventSubscription&) = delete;
    GameEventSubscription& operator=(const GameEventSubscription&) = delete;

    // Subscribes to the bus of world, ending any earlier subscription first.
    void Listen(World& world, GameEvents::Listener listener);
    void Reset();
    bool IsActive() const;

private:
    GameEvents* _bus = nullptr;
    std::weak_ptr<bool> _alive;
    int _id = 0;
};

} // namespace pw
