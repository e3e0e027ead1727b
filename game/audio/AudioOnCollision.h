#pragma once

#include "game/audio/ContactAudio.h"

namespace pw::game {

// An impact sound of a physical prop: on each contact with another collider, plays the object's
// sound source clip as an overlapping one-shot (see ContactAudio). Without useVelocity the
// source's volume is left as it is.
class AudioOnCollision : public ContactAudio {
    PW_TYPE(AudioOnCollision)
public:
    void OnContactEnter(const Contact& contact) override;
};

} // namespace pw::game
