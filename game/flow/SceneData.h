#pragma once

#include "game/flow/SceneField.h"
#include "platform/core/Asset.h"

#include <vector>

namespace pw::game {

// The scene catalogue: which scenes the game plays, in which order. A data asset
// {"type": "SceneData", "GameplayScenes": ["Intro", "Chapter1", ...], "MainMenu": "MainMenu", ...}.
class SceneData : public Asset {
    PW_TYPE(SceneData)
public:
    // Every gameplay scene in play order; index 0 starts a new game.
    std::vector<SceneField> GameplayScenes;
    // The start-up scene; carried as data.
    SceneField Init;
    // Loaded by name when the player returns to the menu.
    SceneField MainMenu;
    // Carried as data.
    SceneField Credits;
    // The in-game UI scene, loaded additively by the game manager.
    SceneField UI;

    static void Describe(TypeBuilder<SceneData>& t);
    // Chapters that place themselves (a script's header) join GameplayScenes after the scene
    // their header names, or at the end.
    void OnLoaded() override;
};

} // namespace pw::game
