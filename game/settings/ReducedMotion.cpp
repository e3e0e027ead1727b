/*
 * Reads the preference and pushes it into the tweens and the step sequencers; running on each
 * frame, it needs no change notice and also reaches sequencers created later.
 */
#include "game/settings/ReducedMotion.h"

#include "game/settings/PlayerPreferences.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace pw::game {

PW_COMPONENT(ReducedMotion, Component)

void ReducedMotion::Describe(TypeBuilder<ReducedMotion>& t) {
    t.Field("PanSpeed", &ReducedMotion::PanSpeed);
}

void ReducedMotion::Apply() {
    World& world = GetWorld();
    const bool on = PlayerPreference(world, Preference::ReducedMotion) >= 0.5f;
    world.Get<Tweens>().SetReducedMotion(on);
    for (StepSequencer* sequencer : world.FindAll<StepSequencer>()) {
        // Writing 1 when off undoes an earlier PanSpeed.
        sequencer->PanSpeedFactor = on ? PanSpeed : 1.0f;
    }
}

} // namespace pw::game
