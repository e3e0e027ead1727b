#pragma once

#include "platform/core/Asset.h"

#include <cstdint>

namespace pw::game {

// Game-wide switches read by the game manager. A data asset {"type": "GameSettings", ...}.
class GameSettings : public Asset {
    PW_TYPE(GameSettings)
public:
    enum class SceneLoading : std::int32_t {
        // The catalogue-driven scheme: the next scene is preloaded additively.
        New = 0,
        // The older scheme: walks the game manager's own Scenes list and loads in single mode.
        Legacy = 1,
    };
    PW_NESTED_ENUM(SceneLoading, {"New", 0}, {"Legacy", 1})

    // Which scene-switching scheme the game manager uses, default New. Any other number makes
    // the game manager ignore switch requests.
    SceneLoading SceneLoadingMode = SceneLoading::New;

    static void Describe(TypeBuilder<GameSettings>& t);
};

} // namespace pw::game
