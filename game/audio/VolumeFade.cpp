/*
 * Starts a float tween on the world's Tweens whose getter and setter check a Ref first, so without
 * the source they read 0 and write nothing.
 */
#include "game/audio/VolumeFade.h"

#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace pw::game {

Tween& FadeVolume(AudioSource& source, float end, float duration) {
    Ref<AudioSource> ref(&source);
    return source.GetWorld().Get<Tweens>().To<float>(
        &source, [ref] { return ref ? ref->Volume : 0.0f; },
        [ref](float v) {
            if (ref) {
                ref->Volume = v;
            }
        },
        end, duration);
}

} // namespace pw::game
