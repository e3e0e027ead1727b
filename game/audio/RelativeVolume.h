#pragma once

#include "platform/core/Component.h"
#include "platform/sound/AudioSource.h"

namespace pw::game {

// Sets its object's sound source volume by the horizontal distance of two targets:
// vol = (target2 x - target1 x) / dampener, kept within 0 ... 1 by the source, so target2 left
// of target1 is silence.
class RelativeVolume : public Component {
    PW_TYPE(RelativeVolume)
public:
    Ref<Object> target1;
    Ref<Object> target2;
    // World units of distance for full volume; default 1.
    float dampener = 1.0f;
    // The targets' last world x (informational).
    float target1X = 0.0f;
    float target2X = 0.0f;
    // The last volume value; default 1.
    float vol = 1.0f;

    static void Describe(TypeBuilder<RelativeVolume>& t);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<AudioSource> _source;
};

} // namespace pw::game
