/*
 * Compares the write times of the content files with those of the previous look and passes each
 * difference on to the part of the game that holds the old data. OnEndFrame paces Poll, which
 * sorts the changed paths by folder, then reloads term tables, single assets or the active scene.
 * _times is the shared memory between looks, replaced on each one. Problems are gathered over a
 * whole look and shown as one message, which stays up until a look that finds changes and no
 * problem.
 */
#include "platform/hotreload/ContentWatcher.h"

#include "platform/comic/StepSequencer.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/loc/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UIRect.h"

namespace pw {

namespace fs = std::filesystem;

// Takes the first snapshot here, so the files the game starts with do not count as changed at the
// first Poll.
ContentWatcher::ContentWatcher(World& world) : _world(world), _times(Times()) {}

// Maps content-relative paths with forward slashes to write times. Poll matches prefixes such as
// "scenes/" against these keys, so the separator has to be the same on every platform.
std::map<std::string, fs::file_time_type> ContentWatcher::Times() const {
    std::map<std::string, fs::file_time_type> times;
    const fs::path root = _world.Options().ContentDir;
    std::error_code ec;
    // The increment overwrites ec, so an error on a single file does not stop the walk; only a
    // failed step through the folders does. A missing content folder gives an empty map.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& file = it->path();
        if (!it->is_regular_file(ec) ||
            (file.extension() != ".json" && file.extension() != ".csv" && file.extension() != ".comic")) {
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

// Can also be called directly, without waiting for Interval; that leaves _lastLook as it is.
std::vector<std::string> ContentWatcher::Poll() {
    std::map<std::string, fs::file_time_type> times = Times();
    std::vector<std::string> changed;
    for (const auto& [path, time] : times) {
        auto before = _times.find(path);
        // A path not seen before counts as changed. Times are compared for difference, not for
        // being newer, so putting back an older copy of a file is noticed too.
        if (before == _times.end() || before->second != time) {
            changed.push_back(path);
        }
    }
    // A file deleted under the running game: what was read from it stays in use, and the author
    // is told once (the file is new again, and read, if it comes back).
    std::vector<std::string> deleted;
    for (const auto& [path, time] : _times) {
        if (!times.contains(path)) {
            deleted.push_back(path);
            Log::Warning("hot reload: " + path +
                         " was deleted; the game goes on with what it had read from it");
        }
    }
    // Stored before anything is reloaded: a file that fails to read is not tried again at each
    // look, only once its time changes again.
    _times = std::move(times);
    // Returns without touching the error band, so a quiet look leaves an earlier message on
    // screen.
    if (changed.empty() && deleted.empty()) {
        return changed;
    }
    // Flags and reasons are collected first, so ten changed term files cause one table reload, and
    // a changed scene plus three templates one scene reload.
    bool terms = false;
    std::vector<std::string> failed;
    std::string sceneReason;
    Scene* active = _world.Scenes().Active();
    for (const std::string& path : changed) {
        Log::Info("hot reload: " + path + " changed");
        if (path.starts_with("terms/")) {
            terms = true;
        } else if (path.starts_with("scenes/")) {
            // A comic script may give terms in place.
            terms = terms || path.ends_with(".comic");
            // Only the active scene's own file asks for a reload here; other scene files just get
            // the log line above.
            if (active != nullptr && path == _world.Scenes().ScenePath(active->Name())) {
                sceneReason = path;
            }
        } else if (path != "project.json") {
            if (!_world.Assets().Reload(path)) {
                failed.push_back(path);
            }
            // Keeps a reason already found. Paths come sorted, so "scenes/" is handled before
            // "templates/" and the scene file is the one named in the log.
            if (path.starts_with("templates/") && sceneReason.empty()) {
                sceneReason = path;
            }
        }
    }
    // Comes before the scene reload, so the scene is loaded again with the new terms in place.
    if (terms) {
        _world.Get<Localization>().ReloadTables();
    }
    // False is returned only with an active scene that was not unloaded, so active can still be
    // used on the next line.
    if (!sceneReason.empty() && !ReloadActiveScene(sceneReason)) {
        failed.push_back(_world.Scenes().ScenePath(active->Name()));
    }
    auto list = [](const std::vector<std::string>& files) {
        std::string text;
        for (const std::string& f : files) {
            text += (text.empty() ? "" : ", ") + f;
        }
        return text;
    };
    if (failed.empty() && deleted.empty()) {
        ClearError();
    } else {
        // One unreadable and one deleted file give, for example, "art/a.json could not be read
        // (see the log); art/b.json was deleted".
        std::string problems;
        if (!failed.empty()) {
            problems = list(failed) + " could not be read (see the log)";
        }
        if (!deleted.empty()) {
            problems += (problems.empty() ? "" : "; ") + list(deleted) +
                        (deleted.size() == 1 ? " was" : " were") + " deleted";
        }
        ShowError("hot reload: " + problems + "; the game goes on with what it had");
    }
    return changed;
}

// Builds the band on first use; while it exists, later calls only replace its text. _errorBand
// refers to the root object, not to the child named "Band", so destroying it takes the whole
// message away.
void ContentWatcher::ShowError(const std::string& text) {
    Object* band = _errorBand.Get();
    if (band == nullptr) {
        Object* root = _world.CreateObject("HotReloadError");
        _world.Scenes().MarkSurvive(root);
        auto* canvas = root->Add<Canvas>();
        canvas->SortingOrder = 10000;
        root->Add<UIRect>();
        band = _world.CreateObject("Band", root);
        auto* rect = band->Add<UIRect>();
        rect->SetAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
        rect->SetPivot(Vec2(0.5f, 1.0f));
        rect->SetSizeDelta(Vec2(-40.0f, 110.0f));
        rect->SetAnchoredPosition(Vec2(0.0f, -20.0f));
        band->Add<Image>()->Color = pw::Color(0.55f, 0.05f, 0.05f, 0.9f);
        Object* label = _world.CreateObject("Text", band);
        auto* labelRect = label->Add<UIRect>();
        labelRect->SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
        labelRect->SetSizeDelta(Vec2(-30.0f, -20.0f));
        auto* message = label->Add<RichText>();
        message->FontSize = 30.0f;
        message->Color = pw::Color::White();
        message->Alignment = UIAlignment::MiddleLeft;
        _errorBand = Ref<Object>(root);
        band = root;
    }
    // Reached for a new and an existing band alike; the search starts at the root and finds the
    // text two levels down.
    if (RichText* message = band->GetInChildren<RichText>(true)) {
        message->SetText(text);
    }
}

void ContentWatcher::ClearError() {
    if (Object* band = _errorBand.Get()) {
        _world.Destroy(band);
    }
    // Makes the next ShowError build a new band instead of writing to the destroyed one.
    _errorBand.Reset();
}

// Does all its checks before the unload, because after it there is no running scene to fall back
// on. True means that a reload was started or that no scene is active, not that loading has
// finished.
bool ContentWatcher::ReloadActiveScene(const std::string& because) {
    Scene* active = _world.Scenes().Active();
    if (active == nullptr) {
        return true;
    }
    // A copy, since the name is needed after the scene it came from has been unloaded.
    const std::string name = active->Name();
    const std::string file = _world.Scenes().ScenePath(name);
    // A scene file that does not read stays out: the scene keeps running as it was.
    std::string text;
    if (!ReadTextFile(_world.Assets().FullPath(file), text)) {
        Log::Error("hot reload: " + file + ": cannot be read; the scene stays as it was");
        return false;
    }
    // A scene of another format (a comic script) reports its own problems as it is read.
    std::string parseError;
    Value data = _world.Scenes().ReadSceneFile(file, &parseError);
    if (!data.is_object() || !data.contains("objects")) {
        Log::Error("hot reload: " + file + ": " +
                   (data.is_discarded()
                        ? (file.ends_with(".json") ? parseError : std::string("does not read"))
                        : std::string("not a scene file ({\"objects\": [...]})")) +
                   "; the scene stays as it was");
        return false;
    }
    // Read before the unload, as the sequencer goes with its scene. The first sequencer in the
    // active scene counts; -1 means there is none and no step is restored.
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
    // Runs when loading completes, perhaps after Poll has returned. It therefore copies the
    // strings (because refers to a local of Poll) and holds the world, not this watcher.
    load->OnCompleted([world, step, name, because](SceneLoad& done) {
        Scene* scene = done.GetScene();
        if (scene == nullptr) {
            return;
        }
        world->Scenes().SetActive(scene);
        if (step >= 0) {
            for (StepSequencer* sequencer : world->FindAll<StepSequencer>(true)) {
                if (sequencer->GetObject().GetScene() == scene) {
                    // Both steps get the same value, so the story is not left part way between two
                    // steps.
                    sequencer->SetTargetStep(step);
                    sequencer->SetInterpolatedStep(step);
                    break;
                }
            }
        }
        Log::Info("hot reload: " + name + " reloaded (" + because + ")" +
                  (step >= 0 ? " at step " + std::to_string(step) : std::string()));
    });
    return true;
}

} // namespace pw
