#pragma once

#include "game/audio/ContactAudio.h"

namespace pw::game {

// A trigger sound: on entering a trigger, plays the object's sound source clip as an overlapping
// one-shot (see ContactAudio). Without useVelocity it plays at volume 1.
class AudioOnTrigger : public ContactAudio {
    PW_TYPE(AudioOnTrigger)
public:
    void OnTriggerEnter(Collider2D& other) override;
};

} // namespace pw::game
