/*
 * Counts and names the audio managers in the log, once, after a delay. OnFirstFrame does not call
 * Report itself but hands its name to CallLater, and Describe registers the method under that same
 * name, so a rename must change both strings.
 */
#include "game/effects/FindAllComponentsInScene.h"

#include "game/audio/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace pw::game {

PW_COMPONENT(FindAllComponentsInScene, Component)

void FindAllComponentsInScene::Describe(TypeBuilder<FindAllComponentsInScene>& t) {
    t.Method("Report", &FindAllComponentsInScene::Report);
}

void FindAllComponentsInScene::OnFirstFrame() {
    CallLater("Report", 1.0f);
}

void FindAllComponentsInScene::Report() {
    std::vector<AudioManager*> managers = GetWorld().FindAll<AudioManager>(true);
    Log::Info("All components of AudioManager:" + std::to_string(managers.size()));
    for (AudioManager* manager : managers) {
        Log::Info("am name:" + manager->GetObject().Name());
    }
}

} // namespace pw::game
