#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Time.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace pw {

class RoutineScheduler;

// A package's per-world state (physics world, input, drawing, sound, tweens...). The frame calls
// each hook at its moment, service by service in the order of their ServicePriority, lowest
// first; each service class states its own (`static constexpr int ServicePriority`) where it is
// declared, so the order does not hang on which service happened to be asked for first. Services
// of one priority run in the order they were made. The world destroys them in reverse order.
//
// The bands in use: 0 input, 10 what stands in for the pointer, 100 physics, 200 pointer
// messages, 300 tweens, 400 animation, 500 drawing, 600 sound, 700 watching content; 1000 and up
// for services without hooks (event buses, localisation, the toolkit's services).
class Service {
public:
    virtual ~Service() = default;
    virtual void OnInput() {}                   // 2: sample input
    virtual void OnPhysicsStep(float /*dt*/) {} // 3: simulate one fixed step and deliver messages
    virtual void OnPointer() {}                 // 5: pointer messages
    virtual void OnTweens() {}                  // 9
    virtual void OnAnimate() {}                 // 10: after late hooks
    virtual void OnDraw() {}                    // 11
    virtual void OnEndFrame() {}                // 12: after end-of-frame routines and destruction
    virtual void OnObjectDestroyed(Object&) {}  // an object is being destroyed

private:
    friend class World;
    int _priority = 0;
};

struct WorldOptions {
    std::string ContentDir = "content";
    // Seconds per frame; 0 reads the real clock.
    double FixedFrameTime = 0.0;
    std::string SettingsFile; // empty: no file (memory only)
    std::string DataDir;      // the app's persistent data folder
    bool Headless = true;
    bool Development = false;
    bool Trace = false;
    std::uint64_t Seed = 1;
    // Where generated pictures are kept between runs (see ArtCache); empty: drawn every time.
    std::string ArtCacheDir;
    // Where generated sounds are kept between runs (see ClipCache); empty: in memory only.
    std::string ClipCacheDir;
};

// The running game: scenes, time, services, routines and the frame.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that is running (the last one made and not yet destroyed).
    static World* Current();

    const WorldOptions& Options() const { return _options; }
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    SceneManager& Scenes() { return *_scenes; }
    AssetDb& Assets() { return *_assets; }
    SettingsStore& Settings() { return *_settings; }
    RoutineScheduler& Routines() { return *_routines; }
    ProjectSettings& Project() { return _project; }
    // Reads content/project.json (layers, tags, collision matrix, build list); missing is fine.
    bool LoadProject();

    // One frame, in the order written in World.cpp.
    void Frame();
    void RunFrames(int count);
    void RunSeconds(double seconds);
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    // Calls OnQuit on every live component (once).
    void NotifyQuit();

    // Objects.
    Object* CreateObject(const std::string& name, Object* parent = nullptr, Scene* scene = nullptr);
    Object* Clone(const Template& templ, const Vec3& position, const Quat& rotation,
                  Object* parent = nullptr);
    Object* Clone(const Template& templ, Object* parent = nullptr);
    Object* Clone(const Object& source, const Vec3& position, const Quat& rotation, Object* parent = nullptr);
    // Deferred to the end of the frame (or after delay seconds of game time).
    void Destroy(Object* object, float delay = 0.0f);
    void Destroy(Component* component);
    void DestroyImmediate(Object* object);
    void DestroyImmediate(Component* component);

    // Finds over the loaded scenes (active objects only unless includeInactive).
    template <class T> T* FindFirst(bool includeInactive = false);
    template <class T> std::vector<T*> FindAll(bool includeInactive = false);
    Object* FindObject(std::string_view name, bool includeInactive = false);
    std::vector<Object*> FindWithTag(std::string_view tag);
    std::vector<Object*> AllObjects(bool includeInactive);

    // Services.
    template <class S> S& Get();
    template <class S> S* Find() const;
    template <class S, class... Args> S& AddService(Args&&... args);

    // Components are registered when attached and leave when destroyed or freed (World and
    // Component call these; not for game code).
    void Register(Component& component);
    void Unregister(Component& component);
    // Calls OnCreate / OnEnable for the subtree if it is active in the hierarchy.
    void Activate(Object& object);
    void Deactivate(Object& object);
    void CallEnable(Component& c);
    void CallDisable(Component& c);
    // OnCreate, then OnEnable when enabled.
    void CreateComponent(Component& c);
    // While suspended (reading a file), attached components are not created yet.
    bool ActivationSuspended() const { return _suspendActivation > 0; }
    void SuspendActivation() { ++_suspendActivation; }
    void ResumeActivation() { --_suspendActivation; }

private:
    // The objects of a subtree, held alive while hooks run (a hook may destroy any of them).
    static std::vector<std::shared_ptr<Object>> Subtree(Object& root, bool includeInactive);
    void RunFirstFrames();
    // Calls hook on every started, active and enabled component of a hook list, in the order
    // attached. Components attached meanwhile wait for the next pass.
    template <class Hook> void EachComponent(Component::Slot list, Hook hook);
    void FlushDestroyed();
    void DestroyNow(Object& object);
    void DestroyNow(Component& component);
    // Keeps what a hook destroyed alive until the passes in progress end: they hold raw pointers.
    void KeepWhilePassing(std::shared_ptr<void> destroyed);
    void EndPass();
    void Compact();
    // Calls hook on every service in priority order; a service made during the walk takes its
    // place by priority without a service being called twice.
    template <class Hook> void EachService(Hook hook);
    void AddServiceInOrder(std::unique_ptr<Service> service, int priority);
    std::vector<Component*>& ListOf(Component::Slot list) { return _lists[list]; }
    void FindListed(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out);
    static bool WalksBefore(const Object* a, const Object* b, const std::vector<Scene*>& scenes);

    WorldOptions _options;
    Time _time;
    ProjectSettings _project;
    std::unique_ptr<AssetDb> _assets;
    std::unique_ptr<SettingsStore> _settings;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<SceneManager> _scenes;
    // Per Component::Slot: every live registered component (AllSlot), those not started yet,
    // and those whose type has code of its own for a per-frame hook, each in the order attached.
    // A component that leaves a list leaves an empty place, taken out by Compact at the end of
    // the frame, so passes in progress keep their place.
    std::vector<Component*> _lists[Component::SlotCount];
    bool _listHoles[Component::SlotCount] = {};
    int _passing = 0;
    std::vector<std::shared_ptr<void>> _keptWhilePassing;
    // The live components of the types that keep a list (TypeBuilder::KeepList).
    std::unordered_map<const TypeInfo*, std::vector<Component*>> _listed;
    std::vector<Scene*> _loadedScenes;
    std::vector<std::pair<double, Ref<Object>>> _delayedDestroy;
    std::vector<std::weak_ptr<Object>> _destroyQueue;
    std::vector<std::weak_ptr<Component>> _componentDestroyQueue;
    std::vector<std::unique_ptr<Service>> _services;
    // By ServiceSlot<S>(): a look-up is an index, not a hash of the type.
    std::vector<Service*> _serviceSlots;
    World* _previous = nullptr;
    bool _quitRequested = false;
    bool _quitNotified = false;
    bool _destroying = false;
    int _suspendActivation = 0;
    double _physicsAccumulator = 0.0;
    std::chrono::steady_clock::time_point _clockStart;
    double _lastRealClock = 0.0;
};

template <class T> T* World::FindFirst(bool includeInactive) {
    for (Object* o : AllObjects(includeInactive)) {
        if (T* t = o->Get<T>()) {
            return t;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> World::FindAll(bool includeInactive) {
    std::vector<T*> out;
    if constexpr (requires { T::StaticType(); } && std::is_base_of_v<Component, T>) {
        if (T::StaticType().Listed) {
            std::vector<Component*> found;
            FindListed(T::StaticType(), includeInactive, found);
            out.reserve(found.size());
            for (Component* c : found) {
                out.push_back(static_cast<T*>(c));
            }
            return out;
        }
    }
    for (Object* o : AllObjects(includeInactive)) {
        o->AppendAll(out);
    }
    return out;
}

namespace detail {
std::size_t NextServiceSlot();
// A number of its own for each service type, the same in every world.
template <class S> std::size_t ServiceSlot() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
}
} // namespace detail

template <class S> S* World::Find() const {
    std::size_t slot = detail::ServiceSlot<S>();
    return slot < _serviceSlots.size() ? static_cast<S*>(_serviceSlots[slot]) : nullptr;
}

template <class S, class... Args> S& World::AddService(Args&&... args) {
    if (S* existing = Find<S>()) {
        return *existing;
    }
    static_assert(
        requires { S::ServicePriority; }, "a service states its ServicePriority (see Service)");
    auto service = std::make_unique<S>(*this, std::forward<Args>(args)...);
    S* raw = service.get();
    AddServiceInOrder(std::move(service), S::ServicePriority);
    std::size_t slot = detail::ServiceSlot<S>();
    if (_serviceSlots.size() <= slot) {
        _serviceSlots.resize(slot + 1, nullptr);
    }
    _serviceSlots[slot] = raw;
    return *raw;
}

// A service is made on first use; its constructor takes the world.
template <class S> S& World::Get() {
    if (S* existing = Find<S>()) {
        return *existing;
    }
    return AddService<S>();
}

} // namespace pw
