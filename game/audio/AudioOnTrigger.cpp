/*
 * Turns each trigger entry into a Hit with fixed volume.
 */
#include "game/audio/AudioOnTrigger.h"

namespace pw::game {

PW_COMPONENT(AudioOnTrigger, ContactAudio)

void AudioOnTrigger::OnTriggerEnter(Collider2D& /*other*/) {
    Hit(true);
}

} // namespace pw::game
