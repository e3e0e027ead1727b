/*
 * Checks a scene name against the build list before asking for the load; true means the load was
 * asked for.
 */
#include "platform/toolkit/LoadingSceneLoader.h"

#include "platform/core/Log.h"

namespace pw::toolkit {

bool LoadingSceneLoader::LoadScene(World& world, const std::string& sceneName) {
    if (world.Scenes().BuildIndexOf(sceneName) < 0) {
        Log::Error("LoadingSceneLoader: no scene named '" + sceneName + "' in the build list");
        return false;
    }
    world.Scenes().Load(sceneName);
    return true;
}

} // namespace pw::toolkit
