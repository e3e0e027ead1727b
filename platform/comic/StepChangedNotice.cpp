/*
 * Calls listeners in order from a vector that may change during delivery. Unsubscribe only marks
 * an entry, and marked entries are erased once no Raise is running, so indices stay valid.
 */
#include "platform/comic/StepChangedNotice.h"

#include <algorithm>

namespace pw {

int StepChangedNotice::Subscribe(Listener listener) {
    int id = _nextId++;
    _entries.push_back(Entry{id, std::move(listener), false});
    return id;
}

void StepChangedNotice::Unsubscribe(int id) {
    for (Entry& e : _entries) {
        if (e.Id == id) {
            e.Removed = true;
        }
    }
    if (_raising == 0) {
        std::erase_if(_entries, [](const Entry& e) { return e.Removed; });
    }
}

void StepChangedNotice::Raise(int oldStep, int newStep) {
    ++_raising;
    // With 2 entries and a third added by a listener, the loop still ends at 2.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_entries[i].Removed || !_entries[i].Call) {
            continue;
        }
        // A copy: the listener may subscribe others, which can move the entries.
        Listener call = _entries[i].Call;
        call(oldStep, newStep);
    }
    // Raises nest when a listener raises again; only the outermost one erases.
    if (--_raising == 0) {
        std::erase_if(_entries, [](const Entry& e) { return e.Removed; });
    }
}

std::size_t StepChangedNotice::ListenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.Removed; }));
}

} // namespace pw
