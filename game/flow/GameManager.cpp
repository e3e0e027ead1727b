/*
 * Keeps an index into the catalogue's GameplayScenes and moves it on as scenes are switched. In
 * the New scheme LoadNextScene starts SwitchScene, which lets in the load held in _fetchSceneTask,
 * unloads the old scene, advances the index and calls FetchNextScene for the following one.
 * Messages reach OnMessage and can overtake a switch: _switching tells whether one is running, and
 * _switchGeneration lets the waiting routine notice that it is out of date. The Legacy scheme
 * keeps its own names and load in _sceneNames and _asyncLoad but writes the same index. OnCreate
 * has to claim the instance first, since OnEnable and OnFirstFrame do nothing for any other.
 */
#include "game/flow/GameManager.h"

#include "game/flow/SaveLoadManager.h"
#include "platform/core/DesignerEvent.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/uikit/MenuGraph.h"

namespace pw::game {

PW_COMPONENT(GameManager, Component)

namespace {
Ref<GameManager>& InstanceRef() {
    static Ref<GameManager> instance;
    return instance;
}

void Send(World& world, const std::string& name) {
    world.Get<GameEvents>().Send(name);
}

// Whether a live component of a type known only by name (a package this one does not link)
// exists in the loaded scenes.
bool HasComponentOfType(World& world, const char* typeName) {
    // An unregistered type gives false, the same answer as a registered type with no live
    // component, so CloneManagers treats both as missing.
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (type == nullptr) {
        return false;
    }
    for (Object* object : world.AllObjects(true)) {
        for (const auto& c : object->Components()) {
            if (!c->IsDestroyed() && c->GetType().IsA(*type)) {
                return true;
            }
        }
    }
    return false;
}
} // namespace

GameManager* GameManager::Instance() {
    return InstanceRef().Get();
}

void GameManager::Describe(TypeBuilder<GameManager>& t) {
    t.Field("Scenes", &GameManager::Scenes)
        .As(FieldRole::NamesScene())
        .Field("SceneData", &GameManager::SceneData)
        .Field("GameSettings", &GameManager::GameSettings)
        .Field("CursorManager", &GameManager::CursorManager)
        .Field("SaveLoadManager", &GameManager::SaveLoadManager)
        .Field("UICamera", &GameManager::UICamera)
        .Field("InGameMenu", &GameManager::InGameMenu)
        .Field("MenuGraphTemplate", &GameManager::MenuGraphTemplate)
        .Field("_loadingUI", &GameManager::_loadingUI);
    t.Method("LoadNextScene", &GameManager::LoadNextScene)
        .Method("FetchNextScene", &GameManager::FetchNextScene)
        .Method("LoadNextSceneFromDebug", &GameManager::LoadNextSceneFromDebug)
        .Method("LoadNextSceneLegacy", &GameManager::LoadNextSceneLegacy)
        .Method("SetupSceneArray", &GameManager::SetupSceneArray)
        .Method("LoadUI", &GameManager::LoadUI)
        .Method("UnloadUI", &GameManager::UnloadUI)
        .Method("InitGame", &GameManager::InitGame);
}

// Without a settings asset the result is empty and equals neither scheme, so the comparisons in
// the callers fail and no scheme runs.
std::optional<GameSettings::SceneLoading> GameManager::Mode() const {
    if (!GameSettings) {
        return std::nullopt;
    }
    return GameSettings->SceneLoadingMode;
}

bool GameManager::IsInstance() const {
    return Instance() == this;
}

// The first instance to get here wins; a later one only asks for its own destruction and sets up
// nothing. SetupSceneArray comes before FetchLegacy because the routine looks up the active scene
// in the name list it fills. The New branch sets only the index and starts no preload.
void GameManager::OnCreate() {
    GameManager* current = Instance();
    if (current != nullptr && current != this) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    InstanceRef() = Ref<GameManager>(this);
    ValidateReferences();
    GetWorld().Scenes().MarkSurvive(&GetObject());
    InitGame();
    std::optional<GameSettings::SceneLoading> mode = Mode();
    if (mode == GameSettings::SceneLoading::New) {
        Scene* active = GetWorld().Scenes().Active();
        CurrentSceneInit(active != nullptr ? active->Name() : std::string());
    } else if (mode == GameSettings::SceneLoading::Legacy) {
        SetupSceneArray();
        StartRoutine(FetchLegacy());
    }
}

// Only reports: start-up goes on with missing references, and the methods that use them check
// again.
void GameManager::ValidateReferences() {
    if (!SceneData) {
        Log::Error("SceneData reference is not set in the GameManager.");
    }
    if (!GameSettings) {
        Log::Error("GameSettings reference is not set in the GameManager.");
        return;
    }
    if (GameSettings->SceneLoadingMode == GameSettings::SceneLoading::Legacy) {
        Log::Warning(
            "Legacy mode is enabled in GameSettings. It is recommended to use 'New' or the game might not "
            "work as intended");
    }
}

void GameManager::OnEnable() {
    // A duplicate waits for its destruction at the end of the frame and must not react meanwhile.
    if (!IsInstance()) {
        return;
    }
    _subscription.Listen(GetWorld(), [this](const std::string& message) { OnMessage(message); });
}

// The ended routine can no longer clear _switching itself. Left true, the flag would make
// LoadNextScene refuse every New switch after the manager is enabled again.
void GameManager::OnDisable() {
    _subscription.Reset();
    // Disabling ends the routines, a switch in progress with them.
    _switching = false;
}

void GameManager::OnFirstFrame() {
    if (!IsInstance()) {
        return;
    }
    CloneManagers();
}

void GameManager::OnValidate() {
    _loadingUI = Ref<LoadingUI>(GetObject().GetInChildren<LoadingUI>(true));
}

// Each manager is looked for first, so one already present is kept and its template ignored. A
// missing template costs only that manager, and the others are still handled.
void GameManager::CloneManagers() {
    World& world = GetWorld();
    const Vec3 origin(0.0f);
    const Quat noRotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (!HasComponentOfType(world, "CursorManager")) {
        if (CursorManager) {
            world.Clone(*CursorManager, origin, noRotation);
        } else {
            Log::Warning("GameManager: no cursor manager exists and the CursorManager template is not set");
        }
    }
    // The game:: prefix is needed because the template field SaveLoadManager hides the class of
    // the same name inside this class.
    if (game::SaveLoadManager::Instance() == nullptr) {
        if (SaveLoadManager) {
            world.Clone(*SaveLoadManager, origin, noRotation);
        } else {
            Log::Warning("GameManager: no progress store exists and the SaveLoadManager template is not set");
        }
    }
    if (MenuGraph::Find(world, "MenuController") == nullptr) {
        if (!MenuGraphTemplate) {
            Log::Warning(
                "GameManager: no menu graph named MenuController exists and MenuGraphTemplate is not set");
            return;
        }
        Object* clone = world.Clone(*MenuGraphTemplate, origin, noRotation);
        MenuGraph* graph = clone != nullptr ? clone->GetInChildren<MenuGraph>(true) : nullptr;
        if (graph == nullptr) {
            Log::Error("GameManager: MenuGraphTemplate " + MenuGraphTemplate->Path() + " holds no MenuGraph");
            return;
        }
        // The menu graph outlives scene switches like the other managers.
        world.Scenes().MarkSurvive(clone);
        // Reached only when the graph was cloned here. The "LoadUI" message comes back to
        // OnMessage, which shows InGameMenu and answers with "BackToGame".
        graph->SetActiveNode("Hide InGameMenu", false);
        Send(world, "LoadUI");
    }
}

// Turns a scene name into the index. With gameplay scenes A, B, C the name "C" gives 2, and the
// main menu's name is replaced by "A" and gives 0. For a name listed twice the first position
// wins. An unknown name is logged and leaves the index as it was.
void GameManager::CurrentSceneInit(std::string sceneName) {
    if (!SceneData) {
        return;
    }
    const std::vector<SceneField>& scenes = SceneData->GameplayScenes;
    // The main menu stands for the start of a new game.
    if (sceneName == SceneData->MainMenu.SceneName() && !scenes.empty()) {
        sceneName = scenes[0].SceneName();
    }
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].SceneName() == sceneName) {
            _currentSceneIndex = static_cast<int>(i);
            return;
        }
    }
    Log::Error(
        "The current scene has not been added to SceneData. This means transition between scenes will not "
        "work.");
}

// Leaves _fetchSceneTask untouched when there is no next scene, and SwitchScene reads an empty
// task as the end of the game's scenes. With 3 scenes, index 1 preloads position 2, while index 2
// gives 3 and returns.
void GameManager::FetchNextScene() {
    if (!SceneData) {
        return;
    }
    const std::vector<SceneField>& scenes = SceneData->GameplayScenes;
    // An index of -1 wraps around in the unsigned sum to 0, the first scene. Anything lower would
    // wrap to a huge position, hence the separate test below.
    std::size_t next = static_cast<std::size_t>(_currentSceneIndex) + 1;
    if (_currentSceneIndex < -1 || next >= scenes.size()) {
        return;
    }
    _fetchSceneTask = GetWorld().Scenes().LoadAsync(scenes[next].SceneName(), LoadMode::Additive);
    _fetchSceneTask->SetAllowActivation(false);
}

// "IsLoading" goes out before the scheme is examined, so it is sent even when no settings are
// present and nothing is switched.
void GameManager::LoadNextScene() {
    std::optional<GameSettings::SceneLoading> mode = Mode();
    // Two overlapping switches would both advance the index and skip a scene.
    if (mode == GameSettings::SceneLoading::New && _switching) {
        Log::Warning("GameManager: LoadNextScene ignored, a scene switch is already under way");
        return;
    }
    Send(GetWorld(), "IsLoading");
    if (mode == GameSettings::SceneLoading::Legacy) {
        LoadNextSceneLegacy();
        return;
    }
    if (mode != GameSettings::SceneLoading::New || !SceneData) {
        return;
    }
    // Usually the preload was started by the previous switch. The first switch after start-up, or
    // one after DropPreload, finds none and starts it here, so the player waits for the whole
    // load.
    if (!_fetchSceneTask) {
        FetchNextScene();
    }
    StartRoutine(SwitchScene());
}

// Runs across many physics steps, during which messages can move the index, drop the preload or
// abandon the switch. Everything read before the wait is therefore checked again after it.
Routine GameManager::SwitchScene() {
    _switching = true;
    // Each switch takes a new number and AbandonSwitch raises it too. If this switch holds 1 and
    // "BackToMenu" arrives, the counter becomes 2 and the routine stops after its wait. The flag
    // alone would not do, as a newer switch may have set it to true again.
    const int generation = ++_switchGeneration;
    World& world = GetWorld();
    std::vector<Ref<Object>> leftBehind;
    // Only roots that were active are remembered, so a failed load does not switch on objects the
    // scene itself had turned off. They are kept as references because they may be destroyed
    // during the wait.
    if (Scene* leaving = world.Scenes().Active()) {
        for (Object* root : leaving->RootObjects()) {
            if (root->ActiveSelf()) {
                leftBehind.emplace_back(root);
                root->SetActive(false);
            }
        }
    }
    // No task means FetchNextScene found nothing after the current scene. The flag is cleared
    // before sending, so the handler of "BackToMenu" has no running switch to abandon.
    if (!_fetchSceneTask) {
        _switching = false;
        Send(world, "BackToMenu");
        co_return;
    }
    // A local copy keeps the load alive for the loop below, since DropPreload may empty the member
    // meanwhile.
    std::shared_ptr<SceneLoad> load = _fetchSceneTask;
    load->SetAllowActivation(true);
    while (!load->IsDone()) {
        co_await NextPhysicsStep();
    }
    if (generation != _switchGeneration) {
        // "BackToMenu", a debug jump or an entered chapter took over while the scene was loading;
        // whoever did has chosen the next scene, so this switch records nothing.
        co_return;
    }
    if (load->GetScene() == nullptr) {
        // The scene manager has reported the failed load; stay where we are.
        for (Ref<Object>& root : leftBehind) {
            if (root) {
                root->SetActive(true);
            }
        }
        _fetchSceneTask.reset();
        _switching = false;
        // Sent after a failure as well, so listeners that reacted to "IsLoading" learn that the
        // attempt is over.
        Send(world, "DoneLoading");
        co_return;
    }
    const std::vector<SceneField>& scenes = SceneData->GameplayScenes;
    // Both the current position and the one after it must exist, as the lines below use them. With
    // 3 scenes, index 1 passes (2 < 3) and index 2 does not.
    if (_currentSceneIndex < 0 || static_cast<std::size_t>(_currentSceneIndex) + 1 >= scenes.size()) {
        // The index was moved while the next scene was loading ("ChapterLoaded", a debug jump).
        Log::Error("GameManager: scene index " + std::to_string(_currentSceneIndex) +
                   " has no next scene in SceneData; the switch is not recorded");
        _fetchSceneTask.reset();
        _switching = false;
        Send(world, "DoneLoading");
        co_return;
    }
    // The index must still name the old scene here. From index 1 of 4 scenes this unloads position
    // 1, moves to 2, preloads position 3 and saves the name at position 2.
    world.Scenes().UnloadAsync(scenes[static_cast<std::size_t>(_currentSceneIndex)].SceneName());
    ++_currentSceneIndex;
    // Cleared first, because FetchNextScene stores nothing after the last scene and the finished
    // load would then pass for a preload at the next switch.
    _fetchSceneTask.reset();
    FetchNextScene();
    // Progress is stored only after the new scene has loaded. Without a store the switch completes
    // unsaved.
    if (game::SaveLoadManager* store = game::SaveLoadManager::Instance()) {
        store->Save(scenes[static_cast<std::size_t>(_currentSceneIndex)].SceneName());
    }
    _switching = false;
    Send(world, "DoneLoading");
}

void GameManager::OnMessage(const std::string& message) {
    if (message.empty()) {
        return;
    }
    if (message == "BackToMenu") {
        // Comes before DropPreload, so a routine waiting on that load already holds an outdated
        // number when the wait ends.
        AbandonSwitch();
        // The audio manager lives in a package this one does not link; reach it by name.
        if (TypeRegistry::Find("AudioManager") != nullptr) {
            InvokeOperation(nullptr, "AudioManager", "Init", {}, "GameManager");
        }
        if (InGameMenu) {
            InGameMenu->SetActive(false);
        }
        if (SceneData && !SceneData->GameplayScenes.empty()) {
            // Sets the index back to 0, so the next switch counts from the first gameplay scene.
            CurrentSceneInit(SceneData->GameplayScenes[0].SceneName());
        }
        // The held-back preload belongs to the chapter being left: it is dropped, never let in
        // on the way out, so the menu is the only scene that loads.
        DropPreload();
        LoadMainMenu();
    } else if (message == "LoadUI") {
        if (InGameMenu) {
            InGameMenu->SetActive(true);
        }
        Send(GetWorld(), "BackToGame");
    } else if (message == "ChapterLoaded") {
        // The index follows the scene that is active now; the message itself carries no scene
        // name.
        Scene* active = GetWorld().Scenes().Active();
        CurrentSceneInit(active != nullptr ? active->Name() : std::string());
        // A chapter entered outside a switch (chapter menu, continue) makes a held-back preload
        // stale: it belongs to the scene index before the jump. During a switch the new scene
        // announces itself before the switch has finished, and the pending load is the switch's.
        if (!_switching) {
            DropPreload();
        }
    }
}

void GameManager::LoadMainMenu() {
    if (!SceneData) {
        return;
    }
    GetWorld().Scenes().Load(SceneData->MainMenu.SceneName(), LoadMode::Single);
}

// In the New scheme the index is set at once from the given name. In Legacy the name is not used:
// the routine works out the next scene from whichever one is active after its short wait.
void GameManager::LoadNextSceneFromDebug(const std::string& sceneName) {
    std::optional<GameSettings::SceneLoading> mode = Mode();
    if (mode == GameSettings::SceneLoading::Legacy) {
        StartRoutine(FetchLegacy());
    } else if (mode == GameSettings::SceneLoading::New) {
        CurrentSceneInit(sceneName);
        AbandonSwitch();
        // The preload is dropped: it would otherwise stay held back for the rest of the run.
        DropPreload();
    }
}

// Does nothing when no switch runs. Otherwise it outdates the routine's number and frees
// LoadNextScene at once, without waiting for the routine to end.
void GameManager::AbandonSwitch() {
    if (_switching) {
        ++_switchGeneration;
        _switching = false;
    }
}

void GameManager::DropPreload() {
    // Cleared before cancelling, so completion listeners see it is no longer the preload.
    std::shared_ptr<SceneLoad> dropped = std::move(_fetchSceneTask);
    _fetchSceneTask.reset();
    GetWorld().Scenes().Cancel(dropped);
}

void GameManager::SetupSceneArray() {
    _sceneNames.clear();
    for (const SceneField& scene : Scenes) {
        _sceneNames.push_back(scene.SceneName());
    }
}

// Prepares the scene after the active one and holds back its activation until LoadNextSceneLegacy
// allows it. The index is set to that coming scene about a second before its load starts.
Routine GameManager::FetchLegacy() {
    if (Scenes.empty()) {
        co_return;
    }
    co_await WaitSeconds(0.1);
    Scene* active = GetWorld().Scenes().Active();
    std::string activeName = active != nullptr ? active->Name() : std::string();
    int position = -1;
    for (std::size_t i = 0; i < _sceneNames.size(); ++i) {
        if (_sceneNames[i] == activeName) {
            position = static_cast<int>(i);
            break;
        }
    }
    // Wraps around at the end: with 3 scenes, position 0 leads to 1 and position 2 back to 0. An
    // active scene that is not in the list has position -1 and also leads to 0.
    int next = position < static_cast<int>(Scenes.size()) - 1 ? position + 1 : 0;
    // The wrap uses the size of Scenes but the names come from the list copied earlier. If Scenes
    // grew from 3 to 4 since then, position 2 leads to 3, which has no name.
    if (next >= static_cast<int>(_sceneNames.size())) {
        Log::Error("GameManager: Scenes changed after SetupSceneArray; no scene at position " +
                   std::to_string(next));
        co_return;
    }
    _currentSceneIndex = next;
    const std::string name = _sceneNames[static_cast<std::size_t>(next)];
    Log::Info("Next scene loaded:" + name);
    co_await WaitSeconds(1.0);
    std::shared_ptr<SceneLoad> load = GetWorld().Scenes().LoadAsync(name, LoadMode::Single);
    load->SetAllowActivation(false);
    _asyncLoad = load;
    co_await WaitForLoad(load);
}

// Lets in the prepared scene, if there is one, then starts preparing another. _asyncLoad keeps the
// old load until the new routine replaces it, at least 1.1 seconds later (0.1 plus 1.0).
void GameManager::LoadNextSceneLegacy() {
    if (_asyncLoad) {
        Log::Info("LoadNextScene please " + _asyncLoad->ToString() + "," +
                  (_asyncLoad->IsDone() ? "True" : "False"));
        Log::Info("Load success");
        _asyncLoad->SetAllowActivation(true);
    }
    StartRoutine(FetchLegacy());
}

// Not called by the "LoadUI" message, despite the shared name: the message shows InGameMenu, while
// this loads the catalogue's UI scene beside the current ones.
void GameManager::LoadUI() {
    if (SceneData) {
        GetWorld().Scenes().Load(SceneData->UI.SceneName(), LoadMode::Additive);
    }
}

void GameManager::UnloadUI() {
    if (SceneData) {
        GetWorld().Scenes().UnloadAsync(SceneData->UI.SceneName());
    }
}

void GameManager::InitGame() {
    GetWorld().GetTime().TargetFrameRate = 60;
}

} // namespace pw::game
