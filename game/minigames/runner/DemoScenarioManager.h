#pragma once

#include "platform/toolkit/ScenarioManager.h"

namespace pw::game {

// The timed script of the swim level: switches the obstacle, weed, bomb and rock spawners and the
// ship on and off at fixed times of the run.
class DemoScenarioManager : public toolkit::ScenarioManager {
    PW_TYPE(DemoScenarioManager)
public:
    Ref<Object> ObstacleSpawner;
    Ref<Object> WeedSpawner;
    Ref<Object> WeedSpawnerBg;
    Ref<Object> ShipObject;
    Ref<Object> BombSpawner;
    Ref<Object> RockSpawner;

    static void Describe(TypeBuilder<DemoScenarioManager>& t);

    void InitObstacles(bool state);

protected:
    void Scenario() override;
};

} // namespace pw::game
