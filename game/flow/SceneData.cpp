#include "game/flow/SceneData.h"

namespace pw::game {

PW_ASSET(SceneData, Asset)

void SceneData::Describe(TypeBuilder<SceneData>& t) {
    t.Field("GameplayScenes", &SceneData::GameplayScenes)
        .As(FieldRole::SceneOrder())
        .Field("Init", &SceneData::Init)
        .As(FieldRole::NamesScene())
        .Field("MainMenu", &SceneData::MainMenu)
        .As(FieldRole::NamesScene())
        .Field("Credits", &SceneData::Credits)
        .As(FieldRole::NamesScene())
        .Field("UI", &SceneData::UI)
        .As(FieldRole::NamesScene());
}

} // namespace pw::game
