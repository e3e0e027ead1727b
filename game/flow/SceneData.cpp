/*
 * Registers the scene catalogue asset and binds its content fields, so data decides the play order
 * and the special scenes.
 */
#include "game/flow/SceneData.h"

namespace pw::game {

PW_ASSET(SceneData, Asset)

void SceneData::Describe(TypeBuilder<SceneData>& t) {
    t.Field("GameplayScenes", &SceneData::GameplayScenes)
        .Field("Init", &SceneData::Init)
        .Field("MainMenu", &SceneData::MainMenu)
        .Field("Credits", &SceneData::Credits)
        .Field("UI", &SceneData::UI);
}

} // namespace pw::game
