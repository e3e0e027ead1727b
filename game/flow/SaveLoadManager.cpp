/*
 * Keeps two progress numbers in the settings store and translates between them and scene names
 * through the chapter list. Save turns a scene name into a progress index and stores it; Load
 * turns an index back into a scene name without loading the scene. Without a chapter list, Save
 * writes nothing and Load falls back to the main menu.
 */
#include "game/flow/SaveLoadManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace pw::game {

PW_COMPONENT(SaveLoadManager, Component)

namespace {
Ref<SaveLoadManager>& InstanceRef() {
    static Ref<SaveLoadManager> instance;
    return instance;
}
} // namespace

SaveLoadManager* SaveLoadManager::Instance() {
    return InstanceRef().Get();
}

void SaveLoadManager::Describe(TypeBuilder<SaveLoadManager>& t) {
    t.Field("_chapterMenu", &SaveLoadManager::_chapterMenu);
    t.Method("GetTotalProgress", &SaveLoadManager::GetTotalProgress)
        .Method("GetCurrentProgress", &SaveLoadManager::GetCurrentProgress)
        .Method("Save", &SaveLoadManager::Save)
        .Method("Load", &SaveLoadManager::Load);
}

bool SaveLoadManager::IsDevelopmentBuild() const {
#ifdef PW_DEVELOPMENT_BUILD
    return true;
#else
    return GetWorld().Options().Development;
#endif
}

void SaveLoadManager::OnCreate() {
    SaveLoadManager* current = Instance();
    // A duplicate leaves before touching the settings or the instance reference, so the first
    // manager stays in charge.
    if (current != nullptr && current != this) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    if (IsDevelopmentBuild()) {
        // Replaces the stored total whenever a development build creates the instance; the current
        // progress keeps its value.
        GetWorld().Settings().SetInt(ChapterKey, DevelopmentProgress);
    }
    InstanceRef() = Ref<SaveLoadManager>(this);
    GetWorld().Scenes().MarkSurvive(&GetObject());
}

int SaveLoadManager::GetOrInit(const char* key) {
    SettingsStore& store = GetWorld().Settings();
    if (!store.HasKey(key)) {
        // Storing the zero makes the key exist, so later HasKey checks find it.
        store.SetInt(key, 0);
        return 0;
    }
    return store.GetInt(key);
}

int SaveLoadManager::GetTotalProgress() {
    return GetOrInit(ChapterKey);
}

int SaveLoadManager::GetCurrentProgress() {
    return GetOrInit(CurrentProgressKey);
}

void SaveLoadManager::Save(const std::string& currentScene) {
    if (!_chapterMenu) {
        Log::Error("SaveLoadManager: no chapter list (_chapterMenu) is set; progress is not saved");
        return;
    }
    std::optional<int> progress = _chapterMenu->ProgressIndexOf(currentScene);
    if (!progress) {
        return;
    }
    SettingsStore& store = GetWorld().Settings();
    // The total only rises here, while the current progress follows the player back: with a total
    // of 5, arriving at entry 2 leaves 5 and stores 2 as current.
    if (GetTotalProgress() < *progress) {
        store.SetInt(ChapterKey, *progress);
    }
    store.SetInt(CurrentProgressKey, *progress);
}

std::string SaveLoadManager::Load(int index) {
    std::optional<std::string> scene;
    if (_chapterMenu) {
        scene = _chapterMenu->SceneNameAt(index);
    }
    if (!scene) {
        Log::Error("Index does not exist in chapter data");
        return "MainMenu";
    }
    return *scene;
}

} // namespace pw::game
