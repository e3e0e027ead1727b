#pragma once

// StepSequencer.h uses Panel without including it.
#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/Ref.h"

#include <functional>
#include <vector>

namespace pw {
class Scene;
class World;
} // namespace pw

namespace pw::game {

// Listens to the step-changed notice of step sequencers that come and go with their scenes. Each
// sequencer's notice is its own, so a listener that outlives a scene (the audio manager) has to
// pick up the sequencer of every scene that loads after it: Refresh does that, and forgets the
// sequencers that have been destroyed. The listener is called immediately from the notice.
class StepNoticeFollower {
public:
    using Listener = std::function<void(int oldStep, int newStep)>;

    explicit StepNoticeFollower(Listener listener) : _listener(std::move(listener)) {}
    ~StepNoticeFollower() { Clear(); }
    StepNoticeFollower(const StepNoticeFollower&) = delete;
    StepNoticeFollower& operator=(const StepNoticeFollower&) = delete;

    // Subscribes to every sequencer of the loaded scenes (only of scene, when given), active or
    // not, that is not followed yet.
    void Refresh(World& world, const Scene* scene = nullptr);
    void Follow(StepSequencer& sequencer);
    // Unsubscribes from every followed sequencer that still lives.
    void Clear();
    // Whether a followed sequencer still lives.
    bool IsFollowing() const;

private:
    struct Entry {
        Ref<StepSequencer> Sequencer;
        int Id = 0;
    };
    std::vector<Entry> _entries;
    Listener _listener;
};

} // namespace pw::game
