/*
 * Builds the world the flow tests run in: it writes a small project to disk, loads it and records
 * the game events sent from then on. The files are written while the world's options are being
 * prepared, so they exist before the project is loaded. Tests then advance frames through
 * StepUntil and look into the recorded events with Sent. MakeManager adds a configured game
 * manager to whichever scene is active at that moment.
 */
#include "FlowWorld.h"

#include <algorithm>

namespace pw::game::test {

namespace {
// Takes the options and hands them back unchanged, so that writing the files can happen inside the
// constructor's initialiser list.
WorldOptions WithContent(WorldOptions options) {
    const std::string& dir = options.ContentDir;
    using pw::test::WriteFile;
    WriteFile(dir + "/project.json",
              R"({"buildList": ["Boot", "MainMenu", "S0", "S1", "S2", "S3", "Language", "Gone"]})");
    for (const char* scene : {"Boot", "MainMenu", "S0", "S1", "S2", "S3", "Language"}) {
        // For S0 the file holds {"objects": [{"name": "S0"}, {"name": "Root"}]}, so a test can
        // find a scene's root object by the scene's own name.
        WriteFile(dir + "/scenes/" + scene + ".json",
                  std::string(R"({"objects": [{"name": ")") + scene + R"("}, {"name": "Root"}]})");
    }
    WriteFile(dir + "/assets/Scenes.json",
              R"({"type": "SceneData", "GameplayScenes": ["S0", "S1", "S2", "S3"],
        "Init": "Boot", "MainMenu": "MainMenu", "UI": "UI"})");
    WriteFile(dir + "/assets/Broken.json",
              R"({"type": "SceneData", "GameplayScenes": ["S0", "Gone", "S2"], "MainMenu": "MainMenu"})");
    WriteFile(dir + "/assets/New.json", R"({"type": "GameSettings", "SceneLoadingMode": "New"})");
    WriteFile(dir + "/assets/Legacy.json", R"({"type": "GameSettings", "SceneLoadingMode": "Legacy"})");
    WriteFile(dir + "/assets/Odd.json", R"({"type": "GameSettings", "SceneLoadingMode": 7})");
    WriteFile(dir + "/assets/Chapters.json", R"({"type": "ChapterMenu", "Chapters": [
        {"Name": "one", "Scene": "S0", "SubChapters": [{"Name": "one-b", "Scene": "S2"}]},
        {"Name": "two", "Scene": "S3"}]})");
    WriteFile(dir + "/templates/Progress.json", R"({"type": "Template", "object": {"name": "Progress",
        "components": [{"type": "SaveLoadManager", "_chapterMenu": "assets/Chapters.json"}]}})");
    WriteFile(dir + "/templates/Menu.json", R"({"type": "Template", "object": {"name": "Menus",
        "components": [{"type": "MenuGraph", "Name": "MenuController",
                        "Nodes": [{"Name": "Hide InGameMenu"}, {"Name": "Chapters"}]}]}})");
    return options;
}
} // namespace

FlowWorld::FlowWorld(WorldOptions options) : t(WithContent(std::move(options))) {
    t.TheWorld.LoadProject();
    // Subscribing after LoadProject keeps events sent during loading out of Received. The callback
    // captures this, so a FlowWorld has to stay at the address where it was built.
    _listener = Events().Subscribe([this](const std::string& name) { Received.push_back(name); });
}

bool FlowWorld::Sent(const std::string& name) const {
    return std::find(Received.begin(), Received.end(), name) != Received.end();
}

// The condition is tested before each step, so one that already holds costs no frame. With
// maxFrames = 600 there are at most 600 steps and 601 tests, the last one covering the effect of
// the final step.
bool FlowWorld::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        t.Step();
    }
    return condition();
}

GameManager* FlowWorld::MakeManager(const std::string& settings,
                                    const std::function<void(GameManager&)>& extra) {
    Object* object = t.TheWorld.CreateObject("GameManager");
    // The object is inactive while the fields are filled in, so the manager starts up with them
    // when it is activated below.
    object->SetActive(false);
    GameManager* manager = object->Add<GameManager>();
    AssetDb& assets = t.TheWorld.Assets();
    manager->SceneData = assets.Load<SceneData>("assets/Scenes.json");
    if (!settings.empty()) {
        manager->GameSettings = assets.Load<GameSettings>(settings);
    }
    manager->SaveLoadManager = assets.Load<Template>("templates/Progress.json");
    // Runs after the defaults are assigned, so a test can replace or clear any of them, such as
    // the catalogue.
    if (extra) {
        extra(*manager);
    }
    object->SetActive(true);
    return manager;
}

} // namespace pw::game::test
