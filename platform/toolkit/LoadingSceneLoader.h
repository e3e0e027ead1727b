#pragma once

#include "platform/core/World.h"

#include <string>

namespace pw::toolkit {

// How runner levels leave for another scene: by name, in the next load moment. A name that is
// not in the build list logs an error naming it and loads nothing.
class LoadingSceneLoader {
public:
    static bool LoadScene(World& world, const std::string& sceneName);
};

} // namespace pw::toolkit
