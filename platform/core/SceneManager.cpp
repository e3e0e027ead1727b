/*
 * Turns scene requests into SceneLoad handles that wait in _pending, while a background thread
 * reads and parses their files. Process later takes the handles up on the main thread, where
 * Activate builds the objects or RemoveScene takes a scene down, and Complete then releases
 * whoever waits. _mutex guards _parseQueue and _stop, and _parsed hands the parse results over to
 * the main thread. Formats must be registered before FindScenes runs, and FindScenes must run
 * before its scenes are requested, because LoadAsync refuses names outside the build list. LoadNow
 * goes round both the queue and that check.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/JobThreads.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectReader.h"
#include "platform/core/World.h"

#include <algorithm>
#include <filesystem>

namespace pw {

// Roots already destroyed but still held in the list are left out.
std::vector<Object*> Scene::RootObjects() const {
    std::vector<Object*> out;
    for (const auto& r : _roots) {
        if (!r->IsDestroyed()) {
            out.push_back(r.get());
        }
    }
    return out;
}

// Moves in steps, with nothing between them: 0 until the parse ends, 0.9 until activation, then 1.
float SceneLoad::Progress() const {
    if (_done) {
        return 1.0f;
    }
    return _parsed ? 0.9f : 0.0f;
}

// A finished load has already emptied its list in Complete, so a late listener has to be called
// here or it would never run.
void SceneLoad::OnCompleted(std::function<void(SceneLoad&)> listener) {
    if (_done) {
        listener(*this);
        return;
    }
    _listeners.push_back(std::move(listener));
}

std::string SceneLoad::ToString() const {
    return "SceneLoad(" + _sceneName + ")";
}

SceneManager::SceneManager(World& world) : _world(world) {}

// _stop is set under the lock so that the worker cannot check it, miss the change and then sleep
// through the notification. A file being parsed is finished first; loads still queued are not
// parsed. The thread is joinable only if some load started it.
SceneManager::~SceneManager() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
}

// When a name is listed twice, the first position counts.
int SceneManager::BuildIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < _buildList.size(); ++i) {
        if (_buildList[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string SceneManager::NameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size())) {
        return {};
    }
    return _buildList[static_cast<std::size_t>(buildIndex)];
}

namespace {

// A function-local static is built on first use, so formats can be registered during static
// initialization whatever the order. The map is shared by all scene managers.
std::map<std::string, SceneManager::SceneCompiler>& Formats() {
    static std::map<std::string, SceneManager::SceneCompiler> formats;
    return formats;
}

} // namespace

// Does not check that the file exists; a missing one shows up as a failed read.
std::string SceneManager::ScenePath(const std::string& name) const {
    auto other = _otherFormatFiles.find(name);
    return other != _otherFormatFiles.end() ? other->second : "scenes/" + name + ".json";
}

// The key needs its leading dot, because ReadSceneFile looks up path.extension(). Registering an
// extension again replaces its compiler. The parse thread reads this map without a lock, so
// register before the first load is queued.
void SceneManager::RegisterFormat(const std::string& extension, SceneCompiler compile) {
    Formats()[extension] = std::move(compile);
}

Value SceneManager::ReadSceneFile(const std::string& file, std::string* parseError) const {
    std::string text;
    // An unreadable file gives a discarded value and leaves parseError as it was, so the failure
    // is later logged without a reason.
    if (!ReadTextFile(_world.Assets().FullPath(file), text)) {
        return Value(Value::value_t::discarded);
    }
    const std::filesystem::path path(file);
    auto format = Formats().find(path.extension().string());
    if (format != Formats().end()) {
        return format->second(text, path.stem().string(), file);
    }
    std::string error;
    Value data = ParseJson(text, error);
    if (parseError != nullptr) {
        *parseError = error;
    }
    return data;
}

void SceneManager::FindScenes() {
    _otherFormatFiles.clear();
    _chapterHeaders.clear();
    std::vector<std::string> files;
    for (const auto& [extension, compile] : Formats()) {
        for (const std::string& file : _world.Assets().List("scenes", extension)) {
            files.push_back(file);
        }
    }
    // Sorting across all formats makes the insertions below independent of the order in which
    // files are listed.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const std::string name = std::filesystem::path(file).stem().string();
        if (std::filesystem::exists(_world.Assets().FullPath("scenes/" + name + ".json"))) {
            Log::Error(file + ": the scene " + name + " has a scenes/" + name +
                       ".json as well; that one is played");
            continue;
        }
        // Recorded before the chapter check, so ScenePath also finds scenes that have no chapter
        // header.
        _otherFormatFiles[name] = file;
        Value data = ReadSceneFile(file);
        if (data.is_discarded() || !data.is_object() || !data.contains("chapter")) {
            continue;
        }
        const Value& chapter = data["chapter"];
        // Headers are kept even for scenes the build list already has; only the insertion is
        // skipped for those.
        _chapterHeaders.emplace_back(name, chapter);
        if (BuildIndexOf(name) >= 0) {
            continue;
        }
        const std::string after = chapter.is_object() ? chapter.value("after", std::string()) : std::string();
        const int at = after.empty() ? -1 : BuildIndexOf(after);
        if (!after.empty() && at < 0) {
            Log::Error(file + ": chapter: after: no scene " + after +
                       " in the build list; the chapter goes at its end");
        }
        // With the list A, B and a chapter X after A, at is 0 and X goes in at position 1, giving
        // A, X, B. A later chapter Y that also names A then lands before X: A, Y, X, B.
        _buildList.insert(at < 0 ? _buildList.end() : _buildList.begin() + at + 1, name);
    }
    // Insertions shift positions, so the headers can be ordered only once the build list is final.
    std::stable_sort(_chapterHeaders.begin(), _chapterHeaders.end(), [this](const auto& a, const auto& b) {
        return BuildIndexOf(a.first) < BuildIndexOf(b.first);
    });
}

void SceneManager::Worker() {
    for (;;) {
        std::shared_ptr<SceneLoad> load;
        {
            std::unique_lock lock(_mutex);
            // The condition is checked before sleeping, so a load queued before the thread got
            // here is not missed.
            _wake.wait(lock, [this] { return _stop || !_parseQueue.empty(); });
            if (_stop) {
                return;
            }
            load = _parseQueue.front();
            _parseQueue.pop_front();
        }
        // Parsed outside the lock so that the main thread can go on queueing. The shared pointer
        // keeps the load alive even if everyone else drops it meanwhile.
        Parse(*load);
        {
            std::lock_guard lock(_mutex);
            // Set under the lock because Process may be waiting on this flag; otherwise the change
            // could fall between its check and its sleep.
            load->_parsed = true;
        }
        _wake.notify_all();
    }
}

// Writes only _data, _parseError and _failed. The main thread must not read these until _parsed is
// true.
void SceneManager::Parse(SceneLoad& load) {
    load._data = ReadSceneFile(load._file, &load._parseError);
    load._failed = load._data.is_discarded();
}

void SceneManager::Enqueue(std::shared_ptr<SceneLoad> load) {
    _pending.push_back(load);
    if (load->_unload) {
        return;
    }
    // Without threads the file is read inside the request itself; activation still waits for
    // Process.
    if constexpr (!JobThreads::Available()) {
        Parse(*load);
        load->_parsed = true;
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _parseQueue.push_back(load);
        if (!_thread.joinable()) {
            _thread = std::thread([this] { Worker(); });
        }
    }
    _wake.notify_all();
}

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(const std::string& name, LoadMode mode) {
    auto load = std::make_shared<SceneLoad>();
    load->_sceneName = name;
    load->_mode = mode;
    load->_file = ScenePath(name);
    if (BuildIndexOf(name) < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build list");
        // The refused load still goes through _pending, so its listeners are called from Process
        // like those of other loads. _parsed is set because no parse will ever set it, and
        // deterministic loading would wait for it.
        load->_failed = true;
        load->_parsed = true;
        _pending.push_back(load);
        return load;
    }
    Enqueue(load);
    return load;
}

void SceneManager::Load(const std::string& name, LoadMode mode) {
    LoadAsync(name, mode);
}

void SceneManager::Load(int buildIndex, LoadMode mode) {
    std::string name = NameAt(buildIndex);
    if (name.empty()) {
        Log::Error("Scene at build position " + std::to_string(buildIndex) +
                   " couldn't be loaded: the build list has " + std::to_string(_buildList.size()) +
                   " scenes");
        return;
    }
    Load(name, mode);
}

// The name is looked up when the request is processed, not now. If no such scene is loaded then,
// nothing is removed and the handle still completes.
std::shared_ptr<SceneLoad> SceneManager::UnloadAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->_sceneName = name;
    load->_unload = true;
    load->_parsed = true;
    _pending.push_back(load);
    return load;
}

void SceneManager::Cancel(const std::shared_ptr<SceneLoad>& load) {
    if (!load || load->_done) {
        return;
    }
    std::erase(_pending, load);
    {
        std::lock_guard lock(_mutex);
        std::erase(_parseQueue, load);
    }
    // Whoever waits on the handle sees it end, with no scene. The parse thread may still be
    // reading the file; it only touches the parse fields.
    load->_cancelled = true;
    Complete(*load);
}

// Reads, activates and completes before returning. A scene outside the build list is accepted and
// gets build index -1; a file that fails to parse returns null.
Scene* SceneManager::LoadNow(const std::string& name, LoadMode mode) {
    auto load = std::make_shared<SceneLoad>();
    load->_sceneName = name;
    load->_mode = mode;
    load->_file = ScenePath(name);
    Parse(*load);
    load->_parsed = true;
    Activate(*load);
    return load->_scene;
}

Scene* SceneManager::Create(const std::string& name) {
    _scenes.push_back(std::make_unique<Scene>(_world, name, BuildIndexOf(name)));
    Scene* scene = _scenes.back().get();
    if (_active == nullptr) {
        _active = scene;
    }
    return scene;
}

void SceneManager::SetActive(Scene* scene) {
    if (scene != nullptr && scene->_loaded) {
        _active = scene;
    }
}

// With two loaded scenes of one name, the earlier is found. The survivors' scene is not searched.
Scene* SceneManager::Find(const std::string& name) const {
    for (const auto& s : _scenes) {
        if (s->_name == name && s->_loaded) {
            return s.get();
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::Loaded() const {
    std::vector<Scene*> out;
    LoadedInto(out);
    return out;
}

void SceneManager::LoadedInto(std::vector<Scene*>& out) const {
    out.clear();
    for (const auto& s : _scenes) {
        if (s->_loaded) {
            out.push_back(s.get());
        }
    }
    if (_survivors) {
        out.push_back(_survivors.get());
    }
}

// Made on first use and kept out of _scenes, which is why single loads and Find pass it by.
Scene* SceneManager::Survivors() {
    if (!_survivors) {
        _survivors = std::make_unique<Scene>(_world, "SurviveLoads", -1);
    }
    return _survivors.get();
}

// Survival applies to whole trees: marking a child moves its root.
void SceneManager::MarkSurvive(Object* object) {
    if (object == nullptr) {
        return;
    }
    Object* root = object->Root();
    Scene* survivors = Survivors();
    if (root->_scene == survivors) {
        return;
    }
    // Holds the root while it changes lists; the erase below may drop the last other owner.
    std::shared_ptr<Object> keep = root->shared_from_this();
    if (root->_scene != nullptr) {
        std::erase_if(root->_scene->_roots, [root](const auto& r) { return r.get() == root; });
    }
    root->_scene = survivors;
    survivors->_roots.push_back(keep);
}

void SceneManager::RemoveScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    // Destroy the roots; their OnDestroy may still look at the scene.
    std::vector<std::shared_ptr<Object>> roots = scene->_roots;
    // The loop runs over a copy, which stays valid if destroying a root changes scene->_roots.
    for (auto& r : roots) {
        _world.DestroyImmediate(r.get());
    }
    scene->_roots.clear();
    scene->_loaded = false;
    if (_active == scene) {
        _active = nullptr;
        // The scene loaded last becomes active.
        for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) {
            if ((*it)->_loaded && it->get() != scene) {
                _active = it->get();
                break;
            }
        }
    }
    // The Scene is freed here, so pointers to it must not be used afterwards.
    std::erase_if(_scenes, [scene](const auto& s) { return s.get() == scene; });
}

void SceneManager::Unload(Scene* scene) {
    RemoveScene(scene);
}

// Newest scenes go first. The survivors' scene is emptied but stays in place for reuse.
void SceneManager::UnloadAll() {
    while (!_scenes.empty()) {
        RemoveScene(_scenes.back().get());
    }
    if (_survivors) {
        std::vector<std::shared_ptr<Object>> roots = _survivors->_roots;
        for (auto& r : roots) {
            _world.DestroyImmediate(r.get());
        }
        _survivors->_roots.clear();
    }
}

bool SceneManager::Activate(SceneLoad& load) {
    // Checked before any scene is removed, so a failed single load leaves the running scenes as
    // they were.
    if (load._failed) {
        Log::Error("Scene '" + load._sceneName + "' couldn't be loaded from " + load._file +
                   (load._parseError.empty() ? std::string() : ": " + load._parseError));
        Complete(load);
        return true;
    }
    if (load._mode == LoadMode::Single) {
        while (!_scenes.empty()) {
            RemoveScene(_scenes.front().get());
        }
    }
    _scenes.push_back(std::make_unique<Scene>(_world, load._sceneName, BuildIndexOf(load._sceneName)));
    Scene* scene = _scenes.back().get();
    load._scene = scene;
    // The scene is listed and active before its objects are read, so code that runs while they are
    // created can already find it.
    if (load._mode == LoadMode::Single || _active == nullptr) {
        _active = scene;
    }
    ObjectReader reader(_world, load._file);
    const Value& data = load._data;
    // A file without "objects" is reported, yet its scene stays loaded and empty.
    if (!data.is_object() || !data.contains("objects")) {
        ReadContext rc;
        rc.File = load._file;
        rc.Error("a scene file holds {\"objects\": [...]}");
    } else {
        reader.ReadObjects(data["objects"], scene, nullptr);
    }
    reader.Finish();
    // The handle may be held long after the load, so the parsed data is released now.
    load._data = Value();
    if (load._mode == LoadMode::Single) {
        // What only the scenes gone held goes with them.
        _world.Assets().ForgetUnused();
    }
    if (_world.Options().Trace) {
        Log::Info("scene-loaded: " + load._sceneName);
    }
    Complete(load);
    return true;
}

// _done is set first so that a listener added from inside a listener is called at once. Moving the
// list out keeps the loop apart from the handle's own list.
void SceneManager::Complete(SceneLoad& load) {
    load._done = true;
    std::vector<std::function<void(SceneLoad&)>> listeners = std::move(load._listeners);
    load._listeners.clear();
    for (auto& l : listeners) {
        l(load);
    }
}

void SceneManager::Process() {
    // A listener or a new object may call back into Process; the nested call does nothing and the
    // outer one carries on.
    if (_processing) {
        return;
    }
    _processing = true;
    // Requests made while processing wait for the next frame.
    std::vector<std::shared_ptr<SceneLoad>> batch = std::move(_pending);
    _pending.clear();
    std::vector<std::shared_ptr<SceneLoad>> waiting;
    for (auto& load : batch) {
        if (load->_unload) {
            RemoveScene(Find(load->_sceneName));
            Complete(*load);
            continue;
        }
        if (!load->_allowActivation) {
            waiting.push_back(load);
            continue;
        }
        if (!load->_parsed) {
            // If A is still parsing and B behind it is ready, B activates now and A in a later
            // frame. Deterministic loading blocks on A instead, which keeps the order.
            if (!_deterministic) {
                waiting.push_back(load);
                continue;
            }
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return load->_parsed.load(); });
        }
        Activate(*load);
    }
    // Loads held back go ahead of those requested during this pass, so older requests stay first.
    waiting.insert(waiting.end(), _pending.begin(), _pending.end());
    _pending = std::move(waiting);
    _processing = false;
}

} // namespace pw
