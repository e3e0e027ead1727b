/*
 * Delivers named events to subscribed listeners at once, and lets listeners subscribe,
 * unsubscribe, send again or destroy the bus while a delivery runs. Send works from a snapshot of
 * ids, and subscriptions hold a weak token that tells them whether the bus still exists.
 */
#include "platform/toolkit/ToolkitEvents.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace pw::toolkit {

ToolkitEvents::ToolkitEvents(World& world) : _world(world) {}

ToolkitEvents::~ToolkitEvents() {
    *_alive = false;
}

void ToolkitEvents::Send(const std::string& name) {
    if (_world.Options().Trace) {
        Log::Info("toolkit-event: " + name);
    }
    // A nested send (a listener that sends) takes a snapshot of its own.
    std::vector<int> nested;
    // The outermost delivery reuses _ids to save an allocation; a nested one must not overwrite
    // the list its caller is still walking.
    std::vector<int>& ids = _depth == 0 ? _ids : nested;
    ids.clear();
    for (const Entry& e : _listeners) {
        ids.push_back(e.Id);
    }
    std::weak_ptr<bool> alive = _alive;
    ++_depth;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        int id = ids[i];
        // Looked up afresh by id, because an earlier listener may have removed entries or moved
        // the vector's storage.
        auto it =
            std::find_if(_listeners.begin(), _listeners.end(), [id](const Entry& e) { return e.Id == id; });
        if (it == _listeners.end()) {
            continue;
        }
        // This copy keeps the function alive if the listener unsubscribes itself during the call.
        std::shared_ptr<Listener> fn = it->Fn;
        (*fn)(name);
        // The bus was destroyed by the listener, so no member may be touched, not even _depth.
        if (alive.expired()) {
            return;
        }
    }
    --_depth;
}

int ToolkitEvents::Subscribe(Listener listener) {
    if (!listener) {
        Log::Error("ToolkitEvents: ignored a subscription without a listener");
        return 0;
    }
    int id = _nextId++;
    _listeners.push_back(Entry{id, std::make_shared<Listener>(std::move(listener))});
    return id;
}

void ToolkitEvents::Unsubscribe(int id) {
    std::erase_if(_listeners, [id](const Entry& e) { return e.Id == id; });
}

void ToolkitEventSubscription::Listen(World& world, ToolkitEvents::Listener listener) {
    Reset();
    _bus = &world.Get<ToolkitEvents>();
    _alive = _bus->AliveToken();
    _id = _bus->Subscribe(std::move(listener));
}

void ToolkitEventSubscription::Reset() {
    if (_id != 0 && !_alive.expired()) {
        _bus->Unsubscribe(_id);
    }
    _bus = nullptr;
    _id = 0;
}

} // namespace pw::toolkit
