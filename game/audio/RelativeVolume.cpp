/*
 * Turns the signed x distance from target1 to target2 into the source's volume on each frame. The
 * source is looked up once, on the first frame, and the update is skipped while the source or a
 * target is missing.
 */
#include "game/audio/RelativeVolume.h"

#include "platform/core/Log.h"

namespace pw::game {

PW_COMPONENT(RelativeVolume, Component)

void RelativeVolume::Describe(TypeBuilder<RelativeVolume>& t) {
    t.Field("target1", &RelativeVolume::target1)
        .Field("target2", &RelativeVolume::target2)
        .Field("dampener", &RelativeVolume::dampener)
        .Field("target1X", &RelativeVolume::target1X)
        .Field("target2X", &RelativeVolume::target2X)
        .Field("vol", &RelativeVolume::vol);
}

void RelativeVolume::OnFirstFrame() {
    _source = Ref<AudioSource>(GetObject().Get<AudioSource>());
    if (!_source) {
        Log::Error("RelativeVolume on '" + GetObject().Path() + "': the object has no AudioSource");
    }
    if (!target1 || !target2) {
        Log::Error("RelativeVolume on '" + GetObject().Path() + "': target1 and target2 must be set");
    }
}

void RelativeVolume::OnFrame() {
    if (!_source || !target1 || !target2) {
        return;
    }
    target1X = target1->Position().x;
    target2X = target2->Position().x;
    // With dampener 10, targets at x = 2 and x = 7 give 0.5; swapped, they give -0.5. The field
    // keeps this raw number.
    vol = (target2X - target1X) / dampener;
    _source->Volume = vol;
}

} // namespace pw::game
