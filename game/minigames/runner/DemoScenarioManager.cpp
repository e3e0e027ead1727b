/*
 * Plays the level's script by registering timed callbacks in Scenario, each of which switches
 * scene objects on or off. The times count from the start of the scenario, not from the previous
 * event, and unset references are skipped.
 */
#include "game/minigames/runner/DemoScenarioManager.h"

namespace pw::game {

PW_COMPONENT(DemoScenarioManager, toolkit::ScenarioManager)

namespace {
void SetActive(const Ref<Object>& object, bool active) {
    if (Object* o = object.Get()) {
        o->SetActive(active);
    }
}
} // namespace

void DemoScenarioManager::Describe(TypeBuilder<DemoScenarioManager>& t) {
    t.Field("ObstacleSpawner", &DemoScenarioManager::ObstacleSpawner)
        .Field("WeedSpawner", &DemoScenarioManager::WeedSpawner)
        .Field("WeedSpawnerBg", &DemoScenarioManager::WeedSpawnerBg)
        .Field("ShipObject", &DemoScenarioManager::ShipObject)
        .Field("BombSpawner", &DemoScenarioManager::BombSpawner)
        .Field("RockSpawner", &DemoScenarioManager::RockSpawner);
    t.Method("InitObstacles", &DemoScenarioManager::InitObstacles);
}

void DemoScenarioManager::InitObstacles(bool state) {
    SetActive(ObstacleSpawner, state);
}

void DemoScenarioManager::Scenario() {
    // The callbacks hold a bare this, so they must not run once this component is destroyed.
    AddTimeEvent("00:00:02:000", [this] { InitObstacles(true); });
    AddTimeEvent("00:00:10:000", [this] {
        SetActive(WeedSpawner, true);
        SetActive(WeedSpawnerBg, true);
    });
    AddTimeEvent("00:00:30:000", [this] {
        SetActive(WeedSpawner, false);
        SetActive(ShipObject, true);
    });
    AddTimeEvent("00:00:40:000", [this] {
        // The background weeds run ten seconds longer than the front ones, which stopped at 30 s.
        SetActive(WeedSpawnerBg, false);
        SetActive(BombSpawner, true);
        SetActive(RockSpawner, true);
    });
    AddTimeEvent("00:00:50:000", [this] {
        SetActive(BombSpawner, false);
        SetActive(RockSpawner, false);
    });
    // At 95 s both weed layers return, and no later event switches them off.
    AddTimeEvent("00:01:35:000", [this] {
        SetActive(WeedSpawner, true);
        SetActive(WeedSpawnerBg, true);
    });
}

} // namespace pw::game
