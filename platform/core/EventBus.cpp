#include "platform/core/EventBus.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace pw {

EventBus::~EventBus() {
    *_alive = false;
}

void EventBus::Send(const std::string& name) {
    if (_trace) {
        Log::Info(_traceLabel + ": " + name);
    }
    Deliver(name);
}

void EventBus::Deliver(const std::string& name) {
    // Listeners may change the list while we deliver: walk a snapshot of the ids and call only
    // those still subscribed when their turn comes. A nested delivery takes a snapshot of its own.
    std::vector<int> nested;
    std::vector<int>& ids = _depth == 0 ? _ids : nested;
    ids.clear();
    for (const Entry& e : _listeners) {
        ids.push_back(e.Id);
    }
    std::weak_ptr<bool> alive = _alive;
    ++_depth;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        int id = ids[i];
        auto it =
            std::find_if(_listeners.begin(), _listeners.end(), [id](const Entry& e) { return e.Id == id; });
        if (it == _listeners.end()) {
            continue;
        }
        // Held here so that a listener that unsubscribes itself stays alive until it returns.
        std::shared_ptr<Listener> fn = it->Fn;
        (*fn)(name);
        if (alive.expired()) {
            return;
        }
    }
    --_depth;
}

int EventBus::Subscribe(Listener listener) {
    if (!listener) {
        Log::Error(_busName + ": ignored a subscription without a listener");
        return 0;
    }
    int id = _nextId++;
    _listeners.push_back(Entry{id, std::make_shared<Listener>(std::move(listener))});
    return id;
}

void EventBus::Unsubscribe(int id) {
    std::erase_if(_listeners, [id](const Entry& e) { return e.Id == id; });
}

bool EventBus::IsSubscribed(int id) const {
    return std::any_of(_listeners.begin(), _listeners.end(), [id](const Entry& e) { return e.Id == id; });
}

} // namespace pw
