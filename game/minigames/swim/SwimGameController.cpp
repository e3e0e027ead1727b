/*
 * Steers what the ground pool spawns by switching the Enabled flags of its entries, and brings the
 * level to a halt through LevelManager. OnFirstFrame records which entries are event pieces, and
 * StartTunnel picks from that record, so it refuses every index until then. TriggerEvent combines
 * the slow-down with ResetGround.
 */
#include "game/minigames/swim/SwimGameController.h"

#include "game/minigames/runner/CameraBehavior.h"
#include "game/minigames/runner/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/toolkit/MultipleObjectPooler.h"
#include "platform/toolkit/ObjectPooler.h"
#include "platform/tween/Tweens.h"

namespace pw::game {

PW_COMPONENT(SwimGameController, Component)

void SwimGameController::Describe(TypeBuilder<SwimGameController>& t) {
    t.Field("EventSpawner", &SwimGameController::EventSpawner)
        .Field("MainCamera", &SwimGameController::MainCamera)
        .Field("PlayerObject", &SwimGameController::PlayerObject);
    t.Method("TriggerEvent", &SwimGameController::TriggerEvent)
        .Method("SlowDown", &SwimGameController::SlowDown)
        .Method("ResetGround", &SwimGameController::ResetGround)
        .Method("StartTunnel", &SwimGameController::StartTunnel);
}

// operation completes the log message; callers must stop on null.
toolkit::MultipleObjectPooler* SwimGameController::Pooler(const char* operation) {
    toolkit::MultipleObjectPooler* pooler = EventSpawner.Get();
    if (pooler == nullptr) {
        Log::Error("SwimGameController on '" + GetObject().Path() + "': EventSpawner is not set; " +
                   operation + " does nothing");
    }
    return pooler;
}

void SwimGameController::OnFirstFrame() {
    toolkit::MultipleObjectPooler* pooler = Pooler("the ground set-up");
    if (pooler == nullptr) {
        return;
    }
    _eventObjects.clear();
    // With five entries the record becomes 2, 3, 4. It holds positions, so the pool must not be
    // reordered or shortened afterwards. A pool of two or fewer leaves it empty.
    for (std::size_t i = 2; i < pooler->Pool.size(); ++i) {
        _eventObjects.push_back(i);
        pooler->Pool[i].Enabled = false;
    }
}

void SwimGameController::StartTunnel(int index) {
    toolkit::MultipleObjectPooler* pooler = Pooler("StartTunnel");
    if (pooler == nullptr) {
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= _eventObjects.size()) {
        Log::Error("SwimGameController on '" + GetObject().Path() + "': StartTunnel(" +
                   std::to_string(index) + ") has no event piece of that index");
        return;
    }
    // The regular entries are switched off too, so the chosen piece is the only one enabled. With
    // the record 2, 3, 4, index 1 enables entry 3.
    for (auto& entry : pooler->Pool) {
        entry.Enabled = false;
    }
    pooler->Pool[_eventObjects[static_cast<std::size_t>(index)]].Enabled = true;
    _currentEvent = index;
}

void SwimGameController::ResetGround() {
    toolkit::MultipleObjectPooler* pooler = Pooler("ResetGround");
    if (pooler == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < pooler->Pool.size(); ++i) {
        pooler->Pool[i].Enabled = i < _eventObjects.size();
    }
}

void SwimGameController::SlowDown(float duration) {
    LevelManager* level = LevelManager::Instance();
    if (level == nullptr) {
        Log::Error("SwimGameController on '" + GetObject().Path() +
                   "': no LevelManager; SlowDown does nothing");
        return;
    }
    level->MaximumSpeed = 0.01f;
    // The tween outlives this call, so its callback looks the manager up at each step instead of
    // keeping a raw pointer.
    Ref<LevelManager> target(level);
    GetWorld().Get<Tweens>().FromTo<float>(
        this,
        [target](float v) {
            if (LevelManager* l = target.Get()) {
                l->ChangeSpeed(v);
            }
        },
        level->Speed(), 0.0f, duration);
}

void SwimGameController::TriggerEvent() {
    // The two steps fail independently: without a LevelManager the ground is still reset.
    SlowDown(2.0f);
    ResetGround();
}

} // namespace pw::game
