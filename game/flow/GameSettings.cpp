/*
 * Registers the settings asset and lets content set the scene-switching scheme by name.
 */
#include "game/flow/GameSettings.h"

namespace pw::game {

PW_ASSET(GameSettings, Asset)

void GameSettings::Describe(TypeBuilder<GameSettings>& t) {
    t.Field("SceneLoadingMode", &GameSettings::SceneLoadingMode);
}

} // namespace pw::game
