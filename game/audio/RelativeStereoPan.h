#pragma once

#include "platform/core/Component.h"
#include "platform/sound/AudioSource.h"

namespace pw::game {

// Pans its object's sound source by a target's horizontal position: pan = x / dampener + offset,
// where -1 is fully left and 1 fully right (values beyond act as the nearer limit).
class RelativeStereoPan : public Component {
    PW_TYPE(RelativeStereoPan)
public:
    // The object whose world x sets the pan.
    Ref<Object> target;
    // World units of x per unit of pan; default 1.
    float dampener = 1.0f;
    // Added to the pan; default 0.
    float offset = 0.0f;
    // The target's last world x (informational).
    float targetX = 0.0f;
    // The last pan value; default 1.
    float pan = 1.0f;

    static void Describe(TypeBuilder<RelativeStereoPan>& t);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<AudioSource> _source;
};

} // namespace pw::game
