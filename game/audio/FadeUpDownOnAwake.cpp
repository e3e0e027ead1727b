/*
 * Runs a two-stage volume fade on the object's AudioSource: the first frame starts the rise to 1,
 * and the per-frame check starts the fall to 0 once the volume reads exactly 1.
 */
#include "game/audio/FadeUpDownOnAwake.h"

#include "game/audio/VolumeFade.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace pw::game {

PW_COMPONENT(FadeUpDownOnAwake, Component)

void FadeUpDownOnAwake::Describe(TypeBuilder<FadeUpDownOnAwake>& t) {
    t.Field("fadeUpTime", &FadeUpDownOnAwake::fadeUpTime)
        .Field("fadeDownTime", &FadeUpDownOnAwake::fadeDownTime);
}

void FadeUpDownOnAwake::OnFirstFrame() {
    _source = Ref<AudioSource>(GetObject().Get<AudioSource>());
    if (!_source) {
        Log::Error("FadeUpDownOnAwake on '" + GetObject().Path() + "': the object has no AudioSource");
        return;
    }
    FadeVolume(*_source, 1.0f, fadeUpTime);
}

void FadeUpDownOnAwake::OnFrame() {
    if (!_source || _source->Volume != 1.0f) {
        return;
    }
    // Completes the tweens registered on the source before the fall begins, so that the two fades
    // do not drive the volume together.
    GetWorld().Get<Tweens>().Complete(_source.Get());
    FadeVolume(*_source, 0.0f, fadeDownTime);
}

} // namespace pw::game
