#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace pw {

class Component;
class Scene;
class World;
struct TypeInfo;

// A scene object: name, tag, layer, own active flag, a transform (local position, rotation and
// scale under its parent), children and components. Owned by its scene (roots) or its parent.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& GetWorld() const { return *_world; }
    Scene* GetScene() const;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    // Layer number, 0..31 (names in the project's layer table).
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    // This object and every parent active (kept up to date as they change), and not destroyed.
    bool ActiveInHierarchy() const { return _activeInHierarchy && !_destroyed; }
    // Activating calls OnCreate (first time) and OnEnable down the hierarchy; deactivating calls
    // OnDisable and ends the routines of every component below.
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyed; }
    // What a Ref keeps: it reads empty once the object is destroyed.
    const Handle& GetHandle() const { return _handle; }

    // Transform, local. A change marks the world matrices of the object and everything below
    // it out of date; they are worked out again when next read.
    const Vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& p) {
        _localPosition = p;
        TransformChanged();
    }
    const Quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& q) {
        _localRotation = q;
        TransformChanged();
    }
    const Vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vec3& s) {
        _localScale = s;
        TransformChanged();
    }
    // Euler angles in degrees, each in 0..360.
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    // Transform, world.
    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    Vec3 WorldScale() const;
    Mat4 LocalMatrix() const;
    // Kept between changes: reading them again costs no matrix product.
    const Mat4& LocalToWorld() const;
    const Mat4& WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 Right() const;
    Vec3 Up() const;
    Vec3 Forward() const;
    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    // Rotates by Euler degrees about the object's own axes.
    void Rotate(const Vec3& degrees);

    // Hierarchy.
    Object* Parent() const { return _parent; }
    // Moves this object under parent (nullptr: a root of its scene). With keepWorld the world
    // position, rotation and scale stay as they are.
    void SetParent(Object* parent, bool keepWorld = true);
    std::size_t ChildCount() const { return _children.size(); }
    Object* Child(std::size_t index) const;
    // A descendant by "Child/GrandChild" path, or nullptr.
    Object* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void MoveToFirstChild();
    bool IsChildOf(const Object* ancestor) const;
    Object* Root();
    // "Root/Child/Self", for messages.
    std::string Path() const;
    const std::vector<std::shared_ptr<Object>>& Children() const { return _children; }

    // Components.
    template <class T> T* Get() const;
    template <class T> std::vector<T*> GetAll() const;
    // GetAll's components added to the end of out.
    template <class T> void AppendAll(std::vector<T*>& out) const;
    template <class T> T* GetInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetAllInChildren(bool includeInactive = false) const;
    template <class T> T* GetInParents(bool includeInactive = false) const;
    template <class T, class... Args> T* Add(Args&&... args);
    Component* Get(const TypeInfo& type) const;
    // Attaches a new component; it is created (OnCreate, OnEnable) at once when the object is active.
    Component* Add(std::shared_ptr<Component> component);
    const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }
    // Index of a component among the components of the same type on this object, or -1.
    int IndexOf(const Component* component) const;
    // Moves on whenever a component is attached to this object or destroyed, so a component
    // found on it earlier may be kept until this changes.
    std::uint32_t ComponentsVersion() const { return _componentsVersion; }

private:
    friend class World;
    friend class Scene;
    friend class Component;
    friend class ObjectReader;
    friend class SceneManager;
    void CollectSelfAndChildren(std::vector<Object*>& out, bool includeInactive);
    void DetachFromParent();
    // Sets the own active flag and brings the cached flags below up to date (no hooks called).
    void SetActiveSelfQuietly(bool active);
    // Works out "active in hierarchy" again for this object and everything below it.
    void RefreshActiveInHierarchy();
    void TransformChanged() {
        // Everything below an out-of-date matrix is out of date already.
        if (!_worldDirty) {
            MarkWorldDirty();
        }
    }
    void MarkWorldDirty();
    void MarkDestroyed();

    // What the frame reads of every object first, together: a hook that moves its object
    // touches one or two cache lines of it.
    World* _world;
    Object* _parent = nullptr;
    Handle _handle;
    std::uint32_t _componentsVersion = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    bool _pendingDestroy = false;
    mutable bool _worldDirty = true;
    mutable bool _inverseDirty = true;
    Vec3 _localPosition{0.0f};
    Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 _localScale{1.0f};
    Scene* _scene = nullptr;
    std::vector<std::shared_ptr<Object>> _children;
    std::vector<std::shared_ptr<Component>> _components;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    mutable Mat4 _localToWorld{1.0f};
    mutable Mat4 _worldToLocal{1.0f};
};

namespace detail {

// dynamic_cast<T*> of a component, with the answer kept by the component's own (most derived)
// type: every component of one type is a T or is not. A cast that misses walks the class graph
// comparing type names as strings, and finds and layout passes ask thousands of times a frame.
// The answers sit in a small table indexed by a hash of the type (a type that meets another in
// its slot simply takes the slot), one table per T and per thread.
template <class T> T* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        struct Known {
            const std::type_info* Type = nullptr;
            bool Is = false;
        };
        constexpr unsigned slotBits = 7;
        thread_local std::array<Known, 1u << slotBits> known{};
        const std::type_info* type = &typeid(*c);
        std::size_t slot = static_cast<std::size_t>(
            (reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> (64 - slotBits));
        Known& k = known[slot];
        if (k.Type != type) {
            T* t = dynamic_cast<T*>(c);
            k = {type, t != nullptr};
            return t;
        }
        if (!k.Is) {
            return nullptr;
        }
        if constexpr (requires { static_cast<T*>(c); }) {
            return static_cast<T*>(c);
        } else {
            return dynamic_cast<T*>(c); // a cross cast: only the misses are saved
        }
    }
}

} // namespace detail

template <class T> T* Object::Get() const {
    for (const auto& c : _components) {
        if (c->IsDestroyed()) {
            continue;
        }
        if (auto* t = detail::ComponentAs<T>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> Object::GetAll() const {
    std::vector<T*> out;
    AppendAll(out);
    return out;
}

template <class T> void Object::AppendAll(std::vector<T*>& out) const {
    for (const auto& c : _components) {
        if (c->IsDestroyed()) {
            continue;
        }
        if (auto* t = detail::ComponentAs<T>(c.get())) {
            out.push_back(t);
        }
    }
}

template <class T> T* Object::GetInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) {
        return nullptr;
    }
    if (T* t = Get<T>()) {
        return t;
    }
    for (const auto& child : _children) {
        if (!includeInactive && !child->ActiveSelf()) {
            continue;
        }
        if (T* t = child->GetInChildren<T>(includeInactive)) {
            return t;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> Object::GetAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<Object*> objects;
    const_cast<Object*>(this)->CollectSelfAndChildren(objects, includeInactive);
    for (Object* o : objects) {
        o->AppendAll(out);
    }
    return out;
}

template <class T> T* Object::GetInParents(bool includeInactive) const {
    for (const Object* o = this; o != nullptr; o = o->_parent) {
        if (!includeInactive && !o->ActiveInHierarchy()) {
            continue;
        }
        if (T* t = o->Get<T>()) {
            return t;
        }
    }
    return nullptr;
}

inline bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _object != nullptr && _object->ActiveInHierarchy();
}

template <class T> T* Component::Get() const {
    return _object->Get<T>();
}

template <class T, class... Args> T* Object::Add(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Add(std::move(component));
    return raw;
}

} // namespace pw
