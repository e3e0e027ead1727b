/*
 * Holds one world's listeners and calls them synchronously by name, with scoped subscriptions that
 * remove themselves. Subscribe appends an entry under a new id, and Send works from a copy of
 * those ids, looking each one up again before calling it. GameEventSubscription pairs a bus
 * pointer with a weak token, so it can tell whether the bus is still there before touching it.
 */
#include "platform/uikit/GameEvents.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace pw {

GameEvents::GameEvents(World& world) : _world(world) {}

GameEvents::~GameEvents() {
    *_alive = false;
}

GameEvents* GameEvents::Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Get<GameEvents>() : nullptr;
}

void GameEvents::Send(const std::string& name) {
    if (_world.Options().Trace) {
        Log::Info("game-event: " + name);
    }
    // Listeners may change the list while we deliver: walk a snapshot of the ids and call only
    // those still subscribed when their turn comes.
    std::vector<int> ids;
    // With ids 1, 2, 3, if listener 1 removes 2 and adds 4, this send goes on to 3 only.
    ids.reserve(_listeners.size());
    for (const Entry& e : _listeners) {
        ids.push_back(e.Id);
    }
    std::weak_ptr<bool> alive = _alive;
    for (int id : ids) {
        // A listener may have destroyed the bus, so the local token is tested before any member is
        // read again.
        if (alive.expired()) {
            return;
        }
        // Searched afresh each turn, because a listener that subscribes or unsubscribes can
        // invalidate iterators into the vector.
        auto it =
            std::find_if(_listeners.begin(), _listeners.end(), [id](const Entry& e) { return e.Id == id; });
        if (it == _listeners.end()) {
            continue;
        }
        // Held here so that a listener that unsubscribes itself stays alive until it returns.
        std::shared_ptr<Listener> fn = it->Fn;
        (*fn)(name);
    }
}

int GameEvents::Subscribe(Listener listener) {
    // An empty function is refused with 0, since calling it would throw; real ids count up from 1.
    if (!listener) {
        Log::Error("GameEvents: ignored a subscription without a listener");
        return 0;
    }
    int id = _nextId++;
    _listeners.push_back(Entry{id, std::make_shared<Listener>(std::move(listener))});
    return id;
}

void GameEvents::Unsubscribe(int id) {
    std::erase_if(_listeners, [id](const Entry& e) { return e.Id == id; });
}

bool GameEvents::IsSubscribed(int id) const {
    return std::any_of(_listeners.begin(), _listeners.end(), [id](const Entry& e) { return e.Id == id; });
}

GameEventSubscription::GameEventSubscription(GameEvents& bus, GameEvents::Listener listener)
    : _bus(&bus), _alive(bus.AliveToken()), _id(bus.Subscribe(std::move(listener))) {}

GameEventSubscription::GameEventSubscription(GameEventSubscription&& other) noexcept
    : _bus(other._bus), _alive(std::move(other._alive)), _id(other._id) {
    // With a null bus, the moved-from object's destructor has nothing to unsubscribe.
    other._bus = nullptr;
    other._id = 0;
}

GameEventSubscription& GameEventSubscription::operator=(GameEventSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        _bus = other._bus;
        _alive = std::move(other._alive);
        _id = other._id;
        other._bus = nullptr;
        other._id = 0;
    }
    return *this;
}

void GameEventSubscription::Listen(World& world, GameEvents::Listener listener) {
    Reset();
    GameEvents& bus = world.Get<GameEvents>();
    _bus = &bus;
    _alive = bus.AliveToken();
    _id = bus.Subscribe(std::move(listener));
}

// Can be called repeatedly: the first call clears the state that later ones test.
void GameEventSubscription::Reset() {
    if (_bus != nullptr && !_alive.expired()) {
        _bus->Unsubscribe(_id);
    }
    _bus = nullptr;
    _alive.reset();
    _id = 0;
}

bool GameEventSubscription::IsActive() const {
    return _bus != nullptr && !_alive.expired() && _bus->IsSubscribed(_id);
}

} // namespace pw
