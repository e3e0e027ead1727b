/*
 * Registers the catalogue's fields and, once the asset is loaded, merges chapters known to the
 * scene manager into the play order; without a current world the list stays as written.
 */
#include "game/flow/SceneData.h"

#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

#include <algorithm>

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

void SceneData::OnLoaded() {
    World* world = World::Current();
    if (world == nullptr) {
        return;
    }
    auto has = [this](const std::string& name) {
        return std::any_of(GameplayScenes.begin(), GameplayScenes.end(),
                           [&](const SceneField& f) { return f.SceneName() == name; });
    };
    for (const auto& [name, header] : world->Scenes().ChapterHeaders()) {
        // A scene already listed keeps its place, so the asset's own order wins over a header.
        if (has(name)) {
            continue;
        }
        SceneField field;
        field.m_SceneName = name;
        field.m_SceneAsset = world->Scenes().ScenePath(name);
        const std::string after = header.is_object() ? header.value("after", std::string()) : std::string();
        auto at = std::find_if(GameplayScenes.begin(), GameplayScenes.end(),
                               [&](const SceneField& f) { return !after.empty() && f.SceneName() == after; });
        // With Intro and Chapter1 listed, a chapter whose header says after Intro lands at index
        // 1. An empty or unlisted name gives end(), which must not be stepped past, so the chapter
        // is appended.
        GameplayScenes.insert(at == GameplayScenes.end() ? at : at + 1, field);
    }
}

} // namespace pw::game
