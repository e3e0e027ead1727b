#pragma once

#include "game/flow/GameSettings.h"
#include "game/flow/LoadingUI.h"
#include "game/flow/SceneData.h"
#include "game/flow/SceneField.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/uikit/GameEvents.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pw::game {

// Sequences the gameplay scenes. The single scene-surviving instance fixes the frame rate, makes
// the other surviving managers exist (cursor manager, progress store, the menu graph), keeps the
// index of the current gameplay scene in the catalogue and, in the New scheme, keeps the next
// gameplay scene loaded in the background with its activation held back, so a switch only has to
// let it in, unload the old scene, save progress and start preloading the one after.
//
// Game events sent: "IsLoading" (every LoadNextScene), "DoneLoading" (a completed New switch),
// "BackToMenu" (a New switch with no next scene), "LoadUI" (start-up, when the menu graph was made
// here), "BackToGame" (on "LoadUI"). Handled: "BackToMenu", "LoadUI", "ChapterLoaded".
class GameManager : public Component {
    PW_TYPE(GameManager)
public:
    // The live instance, or nullptr.
    static GameManager* Instance();

    // Scene list of the Legacy scheme only.
    std::vector<SceneField> Scenes;
    // The scene catalogue: GameplayScenes, MainMenu, UI.
    AssetRef<game::SceneData> SceneData;
    // Holds the switching scheme.
    AssetRef<game::GameSettings> GameSettings;
    // Cloned on the first frame when no cursor manager exists.
    AssetRef<Template> CursorManager;
    // Cloned on the first frame when no progress store exists.
    AssetRef<Template> SaveLoadManager;
    // Carried as data.
    Ref<Camera> UICamera;
    // The in-game menu: shown on "LoadUI", hidden on "BackToMenu".
    Ref<Object> InGameMenu;
    // Cloned on the first frame when no menu graph named "MenuController" exists.
    AssetRef<Template> MenuGraphTemplate;

    static void Describe(TypeBuilder<GameManager>& t);

    // Switches to the next gameplay scene. Ignored with a warning while a New switch is under way.
    void LoadNextScene();
    // New scheme: starts the held-back additive load of the scene after the current one.
    void FetchNextScene();
    // Re-points the manager at a scene picked in the debug menu; the caller loads it.
    void LoadNextSceneFromDebug(const std::string& sceneName);
    void LoadNextSceneLegacy();
    // Fills the Legacy name list from Scenes.
    void SetupSceneArray();
    // Loads the catalogue's UI scene additively / unloads it.
    void LoadUI();
    void UnloadUI();
    void InitGame();

    int CurrentSceneIndex() const { return _currentSceneIndex; }
    // The held-back load of the next gameplay scene (New) or of the next Legacy scene.
    const std::shared_ptr<SceneLoad>& PendingLoad() const { return _fetchSceneTask; }
    const std::shared_ptr<SceneLoad>& PendingLegacyLoad() const { return _asyncLoad; }
    bool IsSwitching() const { return _switching; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    // Finds the loading indicator among the manager's children (authoring aid only).
    void OnValidate() override;

private:
    std::optional<game::GameSettings::SceneLoading> Mode() const;
    bool IsInstance() const;
    void ValidateReferences();
    void CurrentSceneInit(std::string sceneName);
    void OnMessage(const std::string& message);
    void LoadMainMenu();
    void CloneManagers();
    Routine SwitchScene();
    // Ends a switch under way: its routine records nothing when its load is done.
    void AbandonSwitch();
    // Cancels the held-back preload, if any.
    void DropPreload();
    Routine FetchLegacy();

    Ref<LoadingUI> _loadingUI;
    int _currentSceneIndex = 0;
    std::shared_ptr<SceneLoad> _fetchSceneTask;
    std::shared_ptr<SceneLoad> _asyncLoad;
    std::vector<std::string> _sceneNames;
    bool _switching = false;
    // Counts switches and abandons; a switch routine whose number is no longer current stops.
    int _switchGeneration = 0;
    GameEventSubscription _subscription;
};

} // namespace pw::game
