#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace pw {

// The step sequencer's notice that the target step changed, raised with (old step, new step).
// Delivery is immediate, in subscription order. A listener may subscribe or unsubscribe (itself
// or others) while the notice is raised: one unsubscribed before its turn is not called, and
// one subscribed during delivery is first called on the next raise.
class StepChangedNotice {
public:
    using Listener = std::function<void(int oldStep, int newStep)>;

    // Returns an id for Unsubscribe (never 0).
    int Subscribe(Listener listener);
    void Unsubscribe(int id);
    void Raise(int oldStep, int newStep);
    std::size_t ListenerCount() const;

private:
    struct Entry {
        int Id;
        Listener Call;
        bool Removed;
    };
    std::vector<Entry> _entries;
    int _nextId = 1;
    int _raising = 0;
};

} // namespace pw
