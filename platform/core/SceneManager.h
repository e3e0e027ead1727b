#pragma once

#include "platform/core/Scene.h"

#include "platform/core/ReadContext.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pw {

class Object;
class World;

// Scenes: the build list, loading by name or build position (single or additive, synchronous
// or asynchronous), unloading, the active scene, and the survivors' scene that single loads
// never unload. Requests are carried out in the frame's load moment, in the order made.
class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    void SetBuildList(std::vector<std::string> names) { _buildList = std::move(names); }
    const std::vector<std::string>& BuildList() const { return _buildList; }
    int BuildIndexOf(const std::string& name) const;
    // Empty text for a position outside the build list.
    std::string NameAt(int buildIndex) const;

    // Loads in the next load moment (the next frame's, when called during a frame's load moment).
    void Load(const std::string& name, LoadMode mode = LoadMode::Single);
    void Load(int buildIndex, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneLoad> LoadAsync(const std::string& name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneLoad> UnloadAsync(const std::string& name);
    // Drops a load that has not been activated yet: it never activates; it completes at once with
    // no scene, so its listeners and waiters are released.
    void Cancel(const std::shared_ptr<SceneLoad>& load);
    // Loads at once (tools and tests).
    Scene* LoadNow(const std::string& name, LoadMode mode = LoadMode::Single);
    // An empty scene made in code; becomes active when none is.
    Scene* Create(const std::string& name);
    void Unload(Scene* scene);

    Scene* Active() const { return _active; }
    void SetActive(Scene* scene);
    Scene* Find(const std::string& name) const;
    // Loaded scenes in load order (the survivors' scene last, when it exists).
    std::vector<Scene*> Loaded() const;
    // Loaded's scenes into out (cleared first), which keeps its storage between calls.
    void LoadedInto(std::vector<Scene*>& out) const;
    Scene* Survivors();
    void MarkSurvive(Object* object);

    // The frame's load moment.
    void Process();
    // With deterministic loading (fixed frame time), an allowed load waits for its background
    // parse instead of finishing a frame later, so replays do not depend on thread timing.
    void SetDeterministic(bool deterministic) { _deterministic = deterministic; }
    void UnloadAll();

    // Path of a scene file under the content folder: "scenes/NAME.json", or the file of another
    // scene format found by FindScenes.
    std::string ScenePath(const std::string& name) const;

    // A scene written in a text format of its own: the function turns a file's text into the
    // scene's data ({"objects": [...]}), or logs what is wrong, naming the file, line and column,
    // and returns a discarded value. It may be called on the loading thread.
    using SceneCompiler =
        std::function<Value(const std::string& text, const std::string& name, const std::string& file)>;
    static void RegisterFormat(const std::string& extension, SceneCompiler compile);
    // Reads the data of a scene file of any registered format, or JSON; discarded when it does not
    // read (with JSON's line, column and reason in parseError, when given).
    Value ReadSceneFile(const std::string& file, std::string* parseError = nullptr) const;
    // Finds the scenes of the registered formats under "scenes/"; each one whose data names a
    // chapter ({"chapter": {"after": NAME}}) joins the build list after that scene (at its end
    // when none is named), unless the build list has it already.
    void FindScenes();
    // The chapter headers of the scenes FindScenes found, by scene name, in build-list order.
    const std::vector<std::pair<std::string, Value>>& ChapterHeaders() const { return _chapterHeaders; }

private:
    void Enqueue(std::shared_ptr<SceneLoad> load);
    void Worker();
    // Reads and parses the load's file (the parse thread's work; done in place without threads).
    void Parse(SceneLoad& load);
    bool Activate(SceneLoad& load);
    void Complete(SceneLoad& load);
    void RemoveScene(Scene* scene);

    World& _world;
    std::vector<std::string> _buildList;
    std::map<std::string, std::string> _otherFormatFiles;
    std::vector<std::pair<std::string, Value>> _chapterHeaders;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _survivors;
    Scene* _active = nullptr;
    std::vector<std::shared_ptr<SceneLoad>> _pending;
    bool _deterministic = false;
    bool _processing = false;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<SceneLoad>> _parseQueue;
    bool _stop = false;
    std::thread _thread;
};

} // namespace pw
