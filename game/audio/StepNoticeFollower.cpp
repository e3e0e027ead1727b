/*
 * Keeps one listener subscribed to StepSequencers across scene loads. Refresh prunes dead entries,
 * installs an arrival hook and sweeps the sequencers that already exist; both routes end in
 * Follow, which refuses a second subscription. The callbacks capture this, so Clear, which the
 * destructor also runs, has to remove them before the object goes away.
 */
#include "game/audio/StepNoticeFollower.h"

#include "platform/core/World.h"

#include <algorithm>

namespace pw::game {

void StepNoticeFollower::Refresh(World& world, const Scene* scene) {
    std::erase_if(_entries, [](const Entry& e) { return !e.Sequencer; });
    _world = &world;
    _scene = scene;
    // An id of 0 means no hook is installed. The hook reads _world and _scene when it fires, so a
    // later Refresh retargets it without subscribing again.
    if (_arrivals == 0) {
        _arrivals = StepSequencer::SubscribeArrivals([this](StepSequencer& sequencer) {
            if (&sequencer.GetWorld() == _world &&
                (_scene == nullptr || sequencer.GetObject().GetScene() == _scene)) {
                Follow(sequencer);
            }
        });
    }
    for (StepSequencer* sequencer : world.FindAll<StepSequencer>(true)) {
        if (scene == nullptr || sequencer->GetObject().GetScene() == scene) {
            Follow(*sequencer);
        }
    }
}

void StepNoticeFollower::Follow(StepSequencer& sequencer) {
    if (sequencer.IsDestroyed()) {
        return;
    }
    for (const Entry& e : _entries) {
        if (e.Sequencer.Get() == &sequencer) {
            return;
        }
    }
    int id = sequencer.StepChanged.Subscribe([this](int oldStep, int newStep) {
        if (_listener) {
            _listener(oldStep, newStep);
        }
    });
    // The id is kept because Clear needs it to unsubscribe.
    _entries.push_back(Entry{Ref<StepSequencer>(&sequencer), id});
}

void StepNoticeFollower::Clear() {
    if (_arrivals != 0) {
        StepSequencer::UnsubscribeArrivals(_arrivals);
        _arrivals = 0;
    }
    for (const Entry& e : _entries) {
        if (StepSequencer* sequencer = e.Sequencer.Get()) {
            sequencer->StepChanged.Unsubscribe(e.Id);
        }
    }
    _entries.clear();
}

bool StepNoticeFollower::IsFollowing() const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [](const Entry& e) { return static_cast<bool>(e.Sequencer); });
}

} // namespace pw::game
