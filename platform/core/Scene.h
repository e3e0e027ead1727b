#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace pw {

class Object;
class World;

enum class LoadMode { Single, Additive };

// A loaded scene: its name, build position and root objects.
class Scene {
public:
    Scene(World& world, std::string name, int buildIndex)
        : _world(&world), _name(std::move(name)), _buildIndex(buildIndex) {}

    const std::string& Name() const { return _name; }
    // Position in the build list, -1 for scenes made in code and the survivors' scene.
    int BuildIndex() const { return _buildIndex; }
    bool IsLoaded() const { return _loaded; }
    std::vector<Object*> RootObjects() const;
    World& GetWorld() const { return *_world; }

private:
    friend class World;
    friend class SceneManager;
    friend class Object;
    World* _world;
    std::string _name;
    int _buildIndex;
    bool _loaded = true;
    std::vector<std::shared_ptr<Object>> _roots;
};

// The handle of an asynchronous load or unload. The file is read and parsed on a background
// thread; objects are created on the main thread in the frame's load moment once activation is
// allowed. IsDone turns true after that, and completion listeners are called then, in order.
class SceneLoad {
public:
    const std::string& SceneName() const { return _sceneName; }
    bool IsDone() const { return _done; }
    // 0..0.9 while reading, 0.9 while activation is held back, 1 when done.
    float Progress() const;
    bool AllowActivation() const { return _allowActivation; }
    void SetAllowActivation(bool allow) { _allowActivation = allow; }
    // Called once on completion; at once when already done.
    void OnCompleted(std::function<void(SceneLoad&)> listener);
    Scene* GetScene() const { return _scene; }
    bool IsUnload() const { return _unload; }
    // Dropped before activation (SceneManager::Cancel); done, with no scene.
    bool IsCancelled() const { return _cancelled; }
    // "SceneLoad(Name)", for log lines.
    std::string ToString() const;

private:
    friend class SceneManager;
    std::string _sceneName;
    LoadMode _mode = LoadMode::Single;
    bool _unload = false;
    bool _done = false;
    bool _allowActivation = true;
    std::atomic<bool> _parsed{false};
    bool _failed = false;
    // Why the file did not parse ("not valid JSON: line 3, column 14: ..."); empty otherwise.
    std::string _parseError;
    bool _cancelled = false;
    Value _data;
    std::string _file;
    Scene* _scene = nullptr;
    std::vector<std::function<void(SceneLoad&)>> _listeners;
};

} // namespace pw
