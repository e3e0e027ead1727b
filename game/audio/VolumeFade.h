#pragma once

#include "platform/sound/AudioSource.h"
#include "platform/tween/Tween.h"

namespace pw::game {

// Tweens a sound source's volume from where it is to end over duration seconds. The tween
// targets the source: it ends with it, and Tweens::Kill(&source) stops it.
Tween& FadeVolume(AudioSource& source, float end, float duration);

} // namespace pw::game
