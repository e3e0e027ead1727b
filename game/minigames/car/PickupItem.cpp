/*
 * Cycles an item down the screen with a timed wait and a tween. StartRespawn starts Respawn, which
 * waits and calls Run, and the end of that tween calls StartRespawn again. PickedUp and ResetLevel
 * enter the same cycle from outside.
 */
#include "game/minigames/car/PickupItem.h"

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace pw::game {

PW_COMPONENT(PickupItem, Component)

namespace {
constexpr float EntryY = 7.0f;
constexpr float ExitY = -7.0f;
constexpr float LaneHalfWidth = 6.2f;
constexpr float PickupLaneSeconds = 0.1f;
} // namespace

void PickupItem::Describe(TypeBuilder<PickupItem>& t) {
    t.Field("_respawnWaitTime", &PickupItem::_respawnWaitTime)
        .Field("_respawnWaitOffset", &PickupItem::_respawnWaitOffset)
        .Field("_runTime", &PickupItem::_runTime)
        .Field("_runTimeOffset", &PickupItem::_runTimeOffset)
        .Field("_startDelayTime", &PickupItem::_startDelayTime);
    t.Method("PickedUp", &PickupItem::PickedUp).Method("ResetLevel", &PickupItem::ResetLevel);
}

void PickupItem::OnFirstFrame() {
    _cachedStartDelay = _startDelayTime;
    StartRespawn();
}

void PickupItem::StartRespawn() {
    // One crossing at a time: a new one replaces the wait of the old.
    StopAllRoutines();
    StartRoutine(Respawn());
}

Routine PickupItem::Respawn() {
    Object& self = GetObject();
    Vec3 p = self.Position();
    self.SetPosition(Vec3(p.x, EntryY, p.z));
    tween::MoveLocalX(self, Random::Range(-LaneHalfWidth, LaneHalfWidth), PickupLaneSeconds);
    // With the defaults this waits 1 to 2 seconds; a _startDelayTime of 3 makes the first wait 4
    // to 5. The delay is zeroed afterwards so that it counts once.
    co_await WaitSeconds(Random::Range(0.0f, _respawnWaitOffset) + _respawnWaitTime + _startDelayTime);
    _startDelayTime = 0.0f;
    Run();
}

void PickupItem::Run() {
    float seconds = _runTime + Random::Range(0.0f, _runTimeOffset);
    // The way is 14 units, so the default 2 to 3 seconds give a speed between 7 and about 4.7
    // units a second.
    tween::MoveY(GetObject(), ExitY, seconds).SetEase(Ease::Linear).OnComplete([this] { StartRespawn(); });
}

void PickupItem::PickedUp() {
    // The fall has to be stopped before the new wait, or it would carry the item on downwards and
    // its completion would start yet another crossing.
    GetWorld().Get<Tweens>().Kill(&GetObject());
    StartRespawn();
}

void PickupItem::ResetLevel() {
    // Respawn has zeroed the delay by the time a first wait is over, so the value saved in
    // OnFirstFrame is put back before the new wait reads it.
    _startDelayTime = _cachedStartDelay;
    StartRespawn();
}

} // namespace pw::game
