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
// pick up the sequencer of every scene that loads after it. Refresh subscribes to the ones that
// exist and, from then on, to every sequencer as it is created (so a step raised in a new scene's
// first frame is heard), and forgets the sequencers that have been destroyed. The listener is
// called immediately from the notice.
class StepNoticeFollower {
public:
    using Listener = std::function<void(int oldStep, int newStep)>;

    explicit StepNoticeFollower(Listener listener) : _listener(std::move(listener)) {}
    ~StepNoticeFollower() { Clear(); }
    StepNoticeFollower(const StepNoticeFollower&) = delete;
    StepNoticeFollower& operator=(const StepNoticeFollower&) = delete;

    // Subscribes to every sequencer of the loaded scenes (only of scene, when given), active or
    // not, that is not followed yet, and to those of the world (and scene) created later.
    void Refresh(World& world, const Scene* scene = nullptr);
    void Follow(StepSequencer& sequencer);
    // Unsubscribes from every followed sequencer that still lives, and from new ones.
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
    int _arrivals = 0;
    World* _world = nullptr;
    const Scene* _scene = nullptr;
};

} // namespace pw::game
