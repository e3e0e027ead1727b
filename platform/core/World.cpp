/*
 * Runs the game frame by frame in a fixed sequence of passes and carries components from creation
 * to destruction. Components sit in lists, one per slot, which the passes walk by index; leaving a
 * list only nulls the entry, and Compact closes the holes at the end of the frame. _passing counts
 * the passes now running: while it is above zero, the lists are not compacted and what is
 * destroyed stays in memory. Destroy only queues, and FlushDestroyed does the work near the end of
 * the frame, whereas DestroyImmediate does it at once.
 */
#include "platform/core/World.h"

#include "platform/core/Log.h"
#include "platform/core/ObjectReader.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <atomic>

namespace pw {

namespace {
World*& CurrentWorld() {
    static World* current = nullptr;
    return current;
}

} // namespace

World* World::Current() {
    return CurrentWorld();
}

std::size_t detail::NextServiceSlot() {
    // Atomic, so two calls never get the same slot, even from different threads.
    static std::atomic<std::size_t> next{0};
    return next++;
}

// Calls the hook on the components of one slot that have had their first frame and are active and
// enabled. This is tested just before each call, so a component that an earlier hook switched off
// is skipped in the same pass.
template <class Hook> void World::EachComponent(Component::Slot slot, Hook hook) {
    std::vector<Component*>& list = _lists[slot];
    ++_passing;
    // Indexed, not iterated: attaching a component may grow the list meanwhile.
    std::size_t count = list.size();
    // Components that join during the pass lie beyond count and wait for the next pass.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c != nullptr && c->_started && c->IsActiveAndEnabled()) {
            hook(*c);
        }
    }
    EndPass();
}

World::World(WorldOptions options) : _options(std::move(options)) {
    // Worlds can nest: the new one becomes current and remembers the one before it, which the
    // destructor puts back.
    _previous = CurrentWorld();
    CurrentWorld() = this;
    _clockStart = std::chrono::steady_clock::now();
    Random::Seed(_options.Seed);
    _assets = std::make_unique<AssetDb>(this, _options.ContentDir);
    _settings = std::make_unique<SettingsStore>(_options.SettingsFile);
    _routines = std::make_unique<RoutineScheduler>(*this);
    _scenes = std::make_unique<SceneManager>(*this);
    _scenes->SetDeterministic(_options.FixedFrameTime > 0.0);
}

World::~World() {
    _destroying = true;
    // Objects go first, while services and routines still exist, because DestroyNow calls into
    // both. The settings are saved after that, so changes made by OnDestroy hooks are included.
    _scenes->UnloadAll();
    FlushDestroyed();
    _routines->Clear();
    _settings->SaveIfChanged();
    _scenes.reset();
    // Services go in reverse order; one that looks for another in its destructor finds it only
    // while it still exists.
    while (!_services.empty()) {
        Service* last = _services.back().get();
        // The slot table holds raw pointers, so the entry is cleared before the service is freed
        // and never points at one being destroyed.
        std::replace(_serviceSlots.begin(), _serviceSlots.end(), last, static_cast<Service*>(nullptr));
        _services.pop_back();
    }
    _serviceSlots.clear();
    _keptWhilePassing.clear();
    // Components that outlive the world (held elsewhere) must not reach back into it.
    for (Component* c : _lists[Component::AllSlot]) {
        if (c != nullptr) {
            c->_registeredIn = nullptr;
            std::fill(std::begin(c->_slots), std::end(c->_slots), Component::NoSlot);
        }
    }
    // If another world has become current meanwhile, it stays current.
    if (CurrentWorld() == this) {
        CurrentWorld() = _previous;
    }
}

// Without a readable project.json nothing is set up and the scenes are not searched. When the text
// is read but ReadProjectFile reports failure, the work still goes on with whatever build list was
// found, and only the return value tells.
bool World::LoadProject() {
    std::string text;
    if (!ReadTextFile(_assets->FullPath("project.json"), text)) {
        return false;
    }
    ReadContext rc;
    rc.File = "project.json";
    std::optional<std::vector<std::string>> buildList;
    bool ok = ReadProjectFile(text, _project, buildList, rc);
    if (buildList) {
        _scenes->SetBuildList(*buildList);
    }
    // Chapters written in other scene formats place themselves in the build list.
    _scenes->FindScenes();
    return ok;
}

// One frame. Every lifecycle moment of the game happens here, in this order.
template <class Hook> void World::EachService(Hook hook) {
    // The size is read anew each round because a hook may make services. Say A and B are at 0 and
    // 1, and B's hook inserts X before A: B now sits at 2, the search below sets i to 2, and the
    // loop goes on after B. Without it B would be called twice. X has to wait for the next round,
    // while a service placed after B is still reached in this one.
    for (std::size_t i = 0; i < _services.size(); ++i) {
        Service* service = _services[i].get();
        hook(*service);
        if (i < _services.size() && _services[i].get() == service) {
            continue;
        }
        // The hook made a service that took a place before this one: go on after this one.
        for (std::size_t k = 0; k < _services.size(); ++k) {
            if (_services[k].get() == service) {
                i = k;
                break;
            }
        }
    }
}

void World::AddServiceInOrder(std::unique_ptr<Service> service, int priority) {
    service->_priority = priority;
    // Keeps the services in ascending priority. The new one goes before the first with a higher
    // number, so equal ones stay in the order they were added: a 5 added to 0, 5, 10 lands between
    // 5 and 10.
    auto at = std::find_if(_services.begin(), _services.end(),
                           [priority](const std::unique_ptr<Service>& s) { return s->_priority > priority; });
    _services.insert(at, std::move(service));
}

void World::Frame() {
    // With several worlds alive, the one whose frame runs becomes the current one.
    CurrentWorld() = this;

    // 1. Time.
    double realDelta = _options.FixedFrameTime;
    // A positive FixedFrameTime is used as it is, and the clock is not read at all.
    if (realDelta <= 0.0) {
        double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - _clockStart).count();
        // The first frame has no earlier reading to subtract, so it counts as a sixtieth of a
        // second.
        realDelta = _time.FrameCount == 0 ? 1.0 / 60.0 : now - _lastRealClock;
        _lastRealClock = now;
    }
    _time.RealDeltaTime = realDelta;
    _time.RealTime += realDelta;
    // Only game time is cut and scaled. With the default limit of 0.1 and a scale of 1, a frame of
    // 0.5 seconds adds 0.5 to RealTime but 0.1 to GameTime.
    _time.DeltaTime = std::min(realDelta, _time.MaxDeltaTime) * _time.TimeScale;
    _time.FrameDeltaTime = _time.DeltaTime;
    _time.GameTime += _time.DeltaTime;
    ++_time.FrameCount;

    // 2. Input.
    EachService([](Service& s) { s.OnInput(); });

    // 3. Physics steps at the fixed step.
    _physicsAccumulator += _time.DeltaTime;
    // Time short of a whole step is carried over: with a step of 0.02, a frame of 0.05 runs two
    // steps and leaves 0.01. The 1e-9 keeps rounding from putting off a step that is due, and the
    // second condition keeps a step of zero from looping forever.
    while (_physicsAccumulator + 1e-9 >= _time.FixedDeltaTime && _time.FixedDeltaTime > 0.0) {
        _physicsAccumulator -= _time.FixedDeltaTime;
        _time.InPhysicsStep = true;
        // Code called within the step reads the fixed step as DeltaTime; the frame's own value is
        // put back after each step.
        _time.DeltaTime = _time.FixedDeltaTime;
        EachComponent(Component::PhysicsStepSlot, [](Component& c) { c.OnPhysicsStep(); });
        const auto step = static_cast<float>(_time.FixedDeltaTime);
        EachService([step](Service& s) { s.OnPhysicsStep(step); });
        ++_time.PhysicsStepCount;
        _routines->AfterPhysicsStep();
        _time.InPhysicsStep = false;
        _time.DeltaTime = _time.FrameDeltaTime;
    }

    // 4. Scene loads whose activation is allowed.
    _scenes->Process();

    // 5. Pointer messages.
    EachService([](Service& s) { s.OnPointer(); });

    // 6. First-frame hooks.
    RunFirstFrames();

    // 7. Per-frame hooks.
    EachComponent(Component::FrameSlot, [](Component& c) { c.OnFrame(); });

    // 8. Routines and delayed calls that are due.
    _routines->Tick();
    // Destroy without a delay only adds to _destroyQueue, so it cannot grow the list being walked
    // here. Entries that are due are emptied and then erased below, along with those whose
    // reference is empty for another reason.
    for (auto& [due, object] : _delayedDestroy) {
        if (due <= _time.GameTime && object) {
            Destroy(object.Get());
            object.Reset();
        }
    }
    std::erase_if(_delayedDestroy, [](const auto& entry) { return !entry.second; });

    // 9. Tweens.
    EachService([](Service& s) { s.OnTweens(); });

    // 10. Late hooks, then animation.
    EachComponent(Component::LateFrameSlot, [](Component& c) { c.OnLateFrame(); });
    EachService([](Service& s) { s.OnAnimate(); });

    // 11. Drawing.
    EachService([](Service& s) { s.OnDraw(); });

    // 12. End-of-frame routines, deferred destruction.
    _routines->EndOfFrame();
    // Comes after the end-of-frame routines, so that what they destroy goes in this same frame.
    FlushDestroyed();
    EachService([](Service& s) { s.OnEndFrame(); });
    _settings->SaveIfChanged();
    Compact();
}

void World::RunFrames(int count) {
    // A quit request does not cut a frame short; it only keeps the next one from starting.
    for (int i = 0; i < count && !_quitRequested; ++i) {
        Frame();
    }
}

void World::RunSeconds(double seconds) {
    // Counted in unscaled time, so a paused game still reaches the end. The small margin absorbs
    // rounding: ten frames of 0.1 add up to slightly less than 1.0, and without it an eleventh
    // would run.
    double end = _time.RealTime + seconds - 1e-9;
    while (_time.RealTime < end && !_quitRequested) {
        Frame();
    }
}

void World::NotifyQuit() {
    // The hooks run once per world, however often this is called.
    if (_quitNotified) {
        return;
    }
    _quitNotified = true;
    std::vector<Component*>& all = _lists[Component::AllSlot];
    ++_passing;
    std::size_t count = all.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = all[i];
        // Unlike EachComponent, this also reaches components that are disabled or have not had
        // their first frame; it is enough that OnCreate was called.
        if (c != nullptr && !c->IsDestroyed() && c->_created) {
            c->OnQuit();
        }
    }
    EndPass();
    // The OnQuit hooks may have changed settings, and no further frame need follow to save them.
    _settings->SaveIfChanged();
}

// Gives each component its OnFirstFrame once, in the first frame that finds it created, active and
// enabled. Others keep their entry and are tried again every frame. EachComponent skips a
// component until this has happened, so OnFrame never comes before OnFirstFrame.
void World::RunFirstFrames() {
    std::vector<Component*>& unstarted = _lists[Component::UnstartedSlot];
    ++_passing;
    std::size_t count = unstarted.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = unstarted[i];
        if (c != nullptr && c->_created && !c->_started && c->IsActiveAndEnabled()) {
            // The entry is given up before the hook runs, so OnFirstFrame cannot come twice and
            // Unregister finds no slot here to clear.
            c->_started = true;
            unstarted[i] = nullptr;
            c->_slots[Component::UnstartedSlot] = Component::NoSlot;
            _listHoles[Component::UnstartedSlot] = true;
            c->OnFirstFrame();
        }
    }
    EndPass();
}

// Holds something destroyed until the passes end, because the hook now running may belong to it.
void World::KeepWhilePassing(std::shared_ptr<void> destroyed) {
    _keptWhilePassing.push_back(std::move(destroyed));
}

// Passes nest when a hook starts another one, so only the end of the outermost frees what was
// kept. The list is moved out first: a destructor that leads to more being kept then adds to a
// fresh list, not to the one being freed.
void World::EndPass() {
    if (--_passing == 0 && !_keptWhilePassing.empty()) {
        // Freed outside the passes: their destructors may reach the world.
        std::vector<std::shared_ptr<void>> kept = std::move(_keptWhilePassing);
        _keptWhilePassing.clear();
    }
}

void World::Compact() {
    // Moving entries under a running pass would make its index skip components or run past the
    // shortened list.
    if (_passing > 0) {
        return;
    }
    for (int slot = 0; slot < Component::SlotCount; ++slot) {
        if (!_listHoles[slot]) {
            continue;
        }
        _listHoles[slot] = false;
        std::vector<Component*>& list = _lists[slot];
        // Live entries move forward in order and their stored indices follow: a, null, b becomes
        // a, b, and b's index goes from 2 to 1.
        std::size_t kept = 0;
        for (Component* c : list) {
            if (c != nullptr) {
                c->_slots[slot] = static_cast<std::uint32_t>(kept);
                list[kept++] = c;
            }
        }
        list.resize(kept);
    }
}

void World::Register(Component& c) {
    c._registeredIn = this;
    // The stored index is the component's place in that list, which lets Unregister clear the
    // entry without searching.
    auto join = [&](Component::Slot slot) {
        c._slots[slot] = static_cast<std::uint32_t>(_lists[slot].size());
        _lists[slot].push_back(&c);
    };
    join(Component::AllSlot);
    // A component that has already started does not get a second first frame.
    if (!c._started) {
        join(Component::UnstartedSlot);
    }
    const TypeInfo& type = c.GetType();
    // A subclass without a description of its own may add hooks its base has not: it is called
    // in every pass.
    std::uint8_t hooks = type.CppType != nullptr && *type.CppType == typeid(c)
                             ? type.ComponentHooks
                             : std::uint8_t{AllComponentHooks};
    if ((hooks & HookPhysicsStep) != 0) {
        join(Component::PhysicsStepSlot);
    }
    if ((hooks & HookFrame) != 0) {
        join(Component::FrameSlot);
    }
    if ((hooks & HookLateFrame) != 0) {
        join(Component::LateFrameSlot);
    }
    // Every listed type up the base chain counts, so one component can be in several of these
    // lists.
    for (const TypeInfo* t = &type; t != nullptr; t = t->Base) {
        if (t->Listed) {
            _listed[t].push_back(&c);
            c._inTypeLists = true;
        }
    }
}

void World::Unregister(Component& c) {
    for (int slot = 0; slot < Component::SlotCount; ++slot) {
        if (c._slots[slot] != Component::NoSlot) {
            // Nulled, not erased: a pass may be walking the list, and the indices the other
            // components store must hold until Compact rewrites them.
            _lists[slot][c._slots[slot]] = nullptr;
            c._slots[slot] = Component::NoSlot;
            _listHoles[slot] = true;
        }
    }
    if (c._inTypeLists) {
        // By every list, not by the type: a component being freed no longer knows its type.
        for (auto& [type, list] : _listed) {
            std::erase(list, &c);
        }
        c._inTypeLists = false;
    }
    c._registeredIn = nullptr;
}

void World::CreateComponent(Component& c) {
    if (c._created || c._destroyed) {
        return;
    }
    // Set before the hook, so a call that comes back here from OnCreate returns at once.
    c._created = true;
    c.OnCreate();
    // Tested after OnCreate, which may have disabled or destroyed the component or switched its
    // object off.
    if (c._enabled && !c._destroyed && c._object->ActiveInHierarchy()) {
        CallEnable(c);
    }
}

// With CallDisable this keeps the hooks in pairs: OnEnable is not repeated without an OnDisable
// between, and a component that never had OnEnable gets no OnDisable. Both change the flag before
// the hook, so a hook that switches its own component again still keeps the pairing.
void World::CallEnable(Component& c) {
    if (c._enabledCalled || c._destroyed) {
        return;
    }
    c._enabledCalled = true;
    c.OnEnable();
}

void World::CallDisable(Component& c) {
    if (!c._enabledCalled) {
        return;
    }
    c._enabledCalled = false;
    c.OnDisable();
}

// Returns owning pointers, so the callers' hooks may detach or destroy objects without leaving
// dangling entries in the list being walked.
std::vector<std::shared_ptr<Object>> World::Subtree(Object& root, bool includeInactive) {
    std::vector<Object*> objects;
    root.CollectSelfAndChildren(objects, includeInactive);
    std::vector<std::shared_ptr<Object>> held;
    held.reserve(objects.size());
    for (Object* o : objects) {
        held.push_back(o->shared_from_this());
    }
    return held;
}

void World::Activate(Object& object) {
    // An object below an inactive one is not active in the hierarchy, so its hooks have to wait.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    for (const auto& o : Subtree(object, false)) {
        // A copy, because hooks may attach or remove components here. It also keeps the listed
        // ones alive, and those attached meanwhile are not visited by this loop.
        std::vector<std::shared_ptr<Component>> components = o->_components;
        for (auto& c : components) {
            // Asked again for each component, since the hook of an earlier one may have destroyed
            // it or switched the object off.
            if (c->_destroyed || !o->ActiveInHierarchy()) {
                continue;
            }
            if (!c->_created) {
                c->_created = true;
                c->OnCreate();
            }
            if (c->_enabled && !c->_destroyed && o->ActiveInHierarchy()) {
                CallEnable(*c);
            }
        }
    }
}

void World::Deactivate(Object& object) {
    // Inactive objects are included because the tree may already read as inactive by now;
    // CallDisable passes over components that were not enabled.
    for (const auto& o : Subtree(object, true)) {
        std::vector<std::shared_ptr<Component>> components = o->_components;
        for (auto& c : components) {
            CallDisable(*c);
            _routines->StopAll(*c);
        }
    }
}

// The parent's child list or the scene's root list owns the object; the pointer returned does not.
// With a parent, the scene argument is not used. With neither, the object goes to the active
// scene, or to a new one when none is active.
Object* World::CreateObject(const std::string& name, Object* parent, Scene* scene) {
    auto object = std::make_shared<Object>(*this, name);
    Object* raw = object.get();
    if (parent != nullptr) {
        raw->_parent = parent;
        parent->_children.push_back(object);
        raw->RefreshActiveInHierarchy();
        return raw;
    }
    if (scene == nullptr) {
        scene = _scenes->Active();
    }
    if (scene == nullptr) {
        scene = _scenes->Create("Untitled");
    }
    raw->_scene = scene;
    scene->_roots.push_back(object);
    return raw;
}

Object* World::Clone(const Template& templ, const Vec3& position, const Quat& rotation, Object* parent) {
    ObjectReader reader(*this, templ.Path());
    Object* made = reader.ReadObject(templ.Data, parent == nullptr ? _scenes->Active() : nullptr, parent);
    // Handed over before Finish, so that the object is placed before it is activated. The function
    // holds references to position and rotation, which is enough because Finish runs within this
    // call.
    reader.SetBeforeActivate([&](Object& o) {
        o.SetPosition(position);
        o.SetRotation(rotation);
    });
    reader.Finish();
    return made;
}

Object* World::Clone(const Template& templ, Object* parent) {
    ObjectReader reader(*this, templ.Path());
    Object* made = reader.ReadObject(templ.Data, parent == nullptr ? _scenes->Active() : nullptr, parent);
    reader.Finish();
    return made;
}

// Copies by way of data: the source tree is written to a Value, renamed there so that the source
// keeps its name, and read back as new objects. The externals gathered while writing go to the
// reader by pointer, so they must live until it has finished.
Object* World::Clone(const Object& source, const Vec3& position, const Quat& rotation, Object* parent) {
    std::vector<std::shared_ptr<void>> externals;
    Value data = WriteObjectTree(source, externals);
    data["name"] = source.Name() + "(Clone)";
    ObjectReader reader(*this, "clone of " + source.Path());
    reader.SetExternals(&externals);
    // Without a parent the copy joins the source's scene, and the active one only if the source
    // has none.
    Scene* scene =
        parent == nullptr ? (source.GetScene() != nullptr ? source.GetScene() : _scenes->Active()) : nullptr;
    Object* made = reader.ReadObject(data, scene, parent);
    reader.SetBeforeActivate([&](Object& o) {
        o.SetPosition(position);
        o.SetRotation(rotation);
    });
    reader.Finish();
    return made;
}

void World::Destroy(Object* object, float delay) {
    if (object == nullptr || object->_destroyed) {
        return;
    }
    if (delay > 0.0f) {
        // The delay runs in game time, so it stands still while TimeScale is 0.
        _delayedDestroy.emplace_back(_time.GameTime + delay, Ref<Object>(object));
        return;
    }
    // A repeated Destroy before the flush adds no second entry. The queue holds weak pointers, so
    // it does not keep an object alive, and one freed earlier is passed over.
    if (!object->_pendingDestroy) {
        object->_pendingDestroy = true;
        _destroyQueue.push_back(object->weak_from_this());
    }
}

void World::Destroy(Component* component) {
    if (component == nullptr || component->_destroyed) {
        return;
    }
    // May be queued twice: by the second entry the component is either gone or marked destroyed,
    // and DestroyNow returns.
    _componentDestroyQueue.push_back(component->weak_from_this());
}

// The hooks have run when this returns. Within a pass the memory stays until the outermost one
// ends; outside a pass the object may be freed before the return, so the caller's pointer must not
// be used again.
void World::DestroyImmediate(Object* object) {
    if (object != nullptr) {
        DestroyNow(*object);
    }
}

void World::DestroyImmediate(Component* component) {
    if (component != nullptr) {
        DestroyNow(*component);
    }
}

void World::FlushDestroyed() {
    // OnDestroy hooks may destroy more; keep going until nothing is left.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // Moved out before it is walked, because hooks may push to the queue and so invalidate the
        // loop's iterators. What they add is taken up in the next round.
        std::vector<std::weak_ptr<Component>> components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto& w : components) {
            if (auto c = w.lock()) {
                DestroyNow(*c);
            }
        }
        std::vector<std::weak_ptr<Object>> objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& w : objects) {
            if (auto o = w.lock()) {
                DestroyNow(*o);
            }
        }
    }
}

void World::DestroyNow(Component& component) {
    if (component._destroyed) {
        return;
    }
    // The object's list may hold the last other owner, so this pointer keeps the component alive
    // past the erase below.
    std::shared_ptr<Component> keep = component.shared_from_this();
    CallDisable(component);
    _routines->StopAll(component);
    _routines->CancelCall(component, {});
    // Only a component that had OnCreate gets OnDestroy.
    if (component._created) {
        component.OnDestroy();
    }
    component.MarkDestroyed();
    if (component._object != nullptr) {
        std::erase_if(component._object->_components, [&](const auto& c) { return c.get() == &component; });
    }
    if (_passing > 0) {
        KeepWhilePassing(std::move(keep));
    }
}

void World::DestroyNow(Object& object) {
    if (object._destroyed) {
        return;
    }
    std::shared_ptr<Object> root = object.shared_from_this();
    std::vector<std::shared_ptr<Object>> objects = Subtree(object, true);
    // The whole subtree is disabled before this call destroys any part of it, so an OnDisable hook
    // can still use the other objects in the tree.
    for (const auto& o : objects) {
        for (auto& c : std::vector<std::shared_ptr<Component>>(o->_components)) {
            CallDisable(*c);
        }
    }
    for (const auto& o : objects) {
        // Services are told before this object's components get OnDestroy and are marked.
        EachService([&o](Service& s) { s.OnObjectDestroyed(*o); });
        for (auto& c : std::vector<std::shared_ptr<Component>>(o->_components)) {
            // The hook of an earlier component may have destroyed this one already.
            if (c->_destroyed) {
                continue;
            }
            _routines->StopAll(*c);
            _routines->CancelCall(*c, {});
            if (c->_created) {
                c->OnDestroy();
            }
            c->MarkDestroyed();
        }
        o->MarkDestroyed();
    }
    // Comes last, so the hooks above still run with the object in its place in the tree.
    object.DetachFromParent();
    if (_passing > 0) {
        // The subtree hangs from its root.
        KeepWhilePassing(std::move(root));
    }
}

// Gives the first match in the order of AllObjects, or nullptr. Each call lists the objects of all
// loaded scenes first, so its cost grows with the world.
Object* World::FindObject(std::string_view name, bool includeInactive) {
    for (Object* o : AllObjects(includeInactive)) {
        if (o->Name() == name) {
            return o;
        }
    }
    return nullptr;
}

std::vector<Object*> World::FindWithTag(std::string_view tag) {
    std::vector<Object*> out;
    for (Object* o : AllObjects(false)) {
        if (o->Tag() == tag) {
            out.push_back(o);
        }
    }
    return out;
}

namespace {

int SiblingPlace(const Object& o, const std::vector<std::shared_ptr<Object>>& siblings) {
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &o) {
            return static_cast<int>(i);
        }
    }
    // An object that is not in the list counts as coming after the last one.
    return static_cast<int>(siblings.size());
}

int Depth(const Object* o) {
    int depth = 0;
    for (; o->Parent() != nullptr; o = o->Parent()) {
        ++depth;
    }
    return depth;
}

} // namespace

// Whether a comes before b in the order of a walk of the loaded scenes (each scene's roots in
// order, every object before its children).
bool World::WalksBefore(const Object* a, const Object* b, const std::vector<Scene*>& scenes) {
    // The deeper object is raised to the other's depth, then both climb until they share a parent,
    // and their places there decide. Say R has the children P and Q, a is a child of P, and b is
    // Q: a is raised to P, then P is compared with Q.
    int depthA = Depth(a);
    int depthB = Depth(b);
    while (depthA > depthB) {
        a = a->Parent();
        --depthA;
        if (a == b) {
            return false; // b holds a
        }
    }
    while (depthB > depthA) {
        b = b->Parent();
        --depthB;
        if (b == a) {
            return true; // a holds b
        }
    }
    // An object does not come before itself; FindListed relies on this to keep the components of
    // one object in order.
    if (a == b) {
        return false;
    }
    // Ends at the roots at the latest, where both parents are null.
    while (a->Parent() != b->Parent()) {
        a = a->Parent();
        b = b->Parent();
    }
    if (const Object* parent = a->Parent()) {
        return SiblingPlace(*a, parent->_children) < SiblingPlace(*b, parent->_children);
    }
    if (a->_scene != b->_scene) {
        auto place = [&](const Scene* s) {
            return std::find(scenes.begin(), scenes.end(), s) - scenes.begin();
        };
        return place(a->_scene) < place(b->_scene);
    }
    return SiblingPlace(*a, a->_scene->_roots) < SiblingPlace(*b, b->_scene->_roots);
}

void World::FindListed(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) {
    out.clear();
    auto it = _listed.find(&type);
    // No component has joined a list for this type, so the result stays empty.
    if (it == _listed.end()) {
        return;
    }
    _scenes->LoadedInto(_loadedScenes);
    // What a walk of the loaded scenes would meet: objects under no destroyed object, in a
    // loaded scene, and active all the way up unless inactive ones are asked for too.
    for (Component* c : it->second) {
        const Object* o = &c->GetObject();
        if (c->IsDestroyed() || (!includeInactive && !o->ActiveInHierarchy())) {
            continue;
        }
        const Object* root = o;
        // CreateObject sets the scene on roots only, so the climb has to reach the root before the
        // scene can be compared. It stops early at a destroyed ancestor.
        bool reached = !root->_destroyed;
        for (; reached && root->_parent != nullptr; root = root->_parent) {
            reached = !root->_parent->_destroyed;
        }
        if (reached && root->_scene != nullptr &&
            std::find(_loadedScenes.begin(), _loadedScenes.end(), root->_scene) != _loadedScenes.end()) {
            out.push_back(c);
        }
    }
    // Into walk order (stable: components of one object stay in the order attached). There are
    // seldom more than a few.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Component* c = out[i];
        std::size_t j = i;
        for (; j > 0 && WalksBefore(&c->GetObject(), &out[j - 1]->GetObject(), _loadedScenes); --j) {
            out[j] = out[j - 1];
        }
        out[j] = c;
    }
}

std::vector<Object*> World::AllObjects(bool includeInactive) {
    std::vector<Object*> out;
    for (Scene* scene : _scenes->Loaded()) {
        for (const auto& root : scene->_roots) {
            root->CollectSelfAndChildren(out, includeInactive);
        }
    }
    return out;
}

} // namespace pw
