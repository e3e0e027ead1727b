/*
 * Turns each new contact into a Hit without fixed volume.
 */
#include "game/audio/AudioOnCollision.h"

namespace pw::game {

PW_COMPONENT(AudioOnCollision, ContactAudio)

void AudioOnCollision::OnContactEnter(const Contact& /*contact*/) {
    Hit(false);
}

} // namespace pw::game
