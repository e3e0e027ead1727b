#include "platform/hotreload/ContentWatcher.h"

#include "platform/comic/StepSequencer.h"
#include "platform/core/Log.h"
#include "platform/loc/Localization.h"

namespace pw {

namespace fs = std::filesystem;

ContentWatcher::ContentWatcher(World& world) : _world(world), _times(Times()) {}

std::map<std::string, fs::file_time_type> ContentWatcher::Times() const {
    std::map<std::string, fs::file_time_type> times;
    const fs::path root = _world.Options().ContentDir;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& file = it->path();
        if (!it->is_regular_file(ec) || (file.extension() != ".json" && file.extension() != ".csv")) {
            continue;
        }
        times[fs::relative(file, root, ec).generic_string()] = it->last_write_time(ec);
    }
    return times;
}

void ContentWatcher::OnEndFrame() {
    const double now = _world.GetTime().RealTime;
    if (now - _lastLook >= Interval) {
        _lastLook = now;
        Poll();
    }
}

std::vector<std::string> ContentWatcher::Poll() {
    std::map<std::string, fs::file_time_type> times = Times();
    std::vector<std::string> changed;
    for (const auto& [path, time] : times) {
        auto before = _times.find(path);
        if (before == _times.end() || before->second != time) {
            changed.push_back(path);
        }
    }
    _times = std::move(times);
    if (changed.empty()) {
        return changed;
    }
    bool terms = false;
    std::string sceneReason;
    Scene* active = _world.Scenes().Active();
    for (const std::string& path : changed) {
        Log::Info("hot reload: " + path + " changed");
        if (path.starts_with("terms/")) {
            terms = true;
        } else if (path.starts_with("scenes/")) {
            if (active != nullptr && path == _world.Scenes().ScenePath(active->Name())) {
                sceneReason = path;
            }
        } else if (path != "project.json") {
            _world.Assets().Reload(path);
            if (path.starts_with("templates/") && sceneReason.empty()) {
                sceneReason = path;
            }
        }
    }
    if (terms) {
        _world.Get<Localization>().ReloadTables();
    }
    if (!sceneReason.empty()) {
        ReloadActiveScene(sceneReason);
    }
    return changed;
}

void ContentWatcher::ReloadActiveScene(const std::string& because) {
    Scene* active = _world.Scenes().Active();
    if (active == nullptr) {
        return;
    }
    const std::string name = active->Name();
    const std::string file = _world.Scenes().ScenePath(name);
    // A scene file that does not read stays out: the scene keeps running as it was.
    std::string text;
    if (!ReadTextFile(_world.Assets().FullPath(file), text)) {
        Log::Error("hot reload: " + file + ": cannot be read; the scene stays as it was");
        return;
    }
    Value data = Value::parse(text, nullptr, false);
    if (!data.is_object() || !data.contains("objects")) {
        Log::Error("hot reload: " + file + ": " +
                   (data.is_discarded() ? "not valid JSON" : "not a scene file ({\"objects\": [...]})") +
                   "; the scene stays as it was");
        return;
    }
    int step = -1;
    for (StepSequencer* sequencer : _world.FindAll<StepSequencer>(true)) {
        if (sequencer->GetObject().GetScene() == active) {
            step = sequencer->TargetStep;
            break;
        }
    }
    // Unloaded and loaded again beside the other scenes (the menus), so only this one changes.
    _world.Scenes().UnloadAsync(name);
    std::shared_ptr<SceneLoad> load = _world.Scenes().LoadAsync(name, LoadMode::Additive);
    World* world = &_world;
    load->OnCompleted([world, step, name, because](SceneLoad& done) {
        Scene* scene = done.GetScene();
        if (scene == nullptr) {
            return;
        }
        world->Scenes().SetActive(scene);
        if (step >= 0) {
            for (StepSequencer* sequencer : world->FindAll<StepSequencer>(true)) {
                if (sequencer->GetObject().GetScene() == scene) {
                    sequencer->SetTargetStep(step);
                    sequencer->SetInterpolatedStep(step);
                    break;
                }
            }
        }
        Log::Info("hot reload: " + name + " reloaded (" + because + ")" +
                  (step >= 0 ? " at step " + std::to_string(step) : std::string()));
    });
}

} // namespace pw
