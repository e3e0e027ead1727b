/*
 * Maps the target's world x to a stereo pan on each frame and writes it to the AudioSource found
 * on the first frame. A missing source or target is logged at the start, and the update does
 * nothing while either is absent.
 */
#include "game/audio/RelativeStereoPan.h"

#include "platform/core/Log.h"

namespace pw::game {

PW_COMPONENT(RelativeStereoPan, Component)

void RelativeStereoPan::Describe(TypeBuilder<RelativeStereoPan>& t) {
    t.Field("target", &RelativeStereoPan::target)
        .Field("dampener", &RelativeStereoPan::dampener)
        .Field("offset", &RelativeStereoPan::offset)
        .Field("targetX", &RelativeStereoPan::targetX)
        .Field("pan", &RelativeStereoPan::pan);
}

void RelativeStereoPan::OnFirstFrame() {
    _source = Ref<AudioSource>(GetObject().Get<AudioSource>());
    if (!_source) {
        Log::Error("RelativeStereoPan on '" + GetObject().Path() + "': the object has no AudioSource");
    }
    if (!target) {
        Log::Error("RelativeStereoPan on '" + GetObject().Path() + "': target is not set");
    }
}

void RelativeStereoPan::OnFrame() {
    if (!_source || !target) {
        return;
    }
    targetX = target->Position().x;
    // With dampener 10 and offset 0.2, a target at x = 5 gives 0.5 + 0.2 = 0.7.
    pan = targetX / dampener + offset;
    _source->StereoPan = pan;
}

} // namespace pw::game
