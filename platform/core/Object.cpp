/*
 * Runs the scene hierarchy: moving objects between parents, keeping their active state, working
 * out world transforms and holding components. An object stores its transform relative to its
 * parent; world values come from walking up the parents, and the two matrices are cached behind
 * dirty flags that a change spreads downwards. The scene is read from the root of the chain.
 * Active flags are cached and pushed down in the same way, while the calls into World that
 * activate or deactivate are made separately, around those flag changes.
 */
#include "platform/core/Object.h"

#include "platform/core/Scene.h"
#include "platform/core/World.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace pw {

Object::Object(World& world, std::string name)
    : _world(&world), _handle(HandleSlots::Take()), _name(std::move(name)) {}

Object::~Object() {
    HandleSlots::Give(_handle);
}

// The handle is retired here but given back only by the destructor, which may run later while a
// shared_ptr still holds the object.
void Object::MarkDestroyed() {
    _destroyed = true;
    HandleSlots::Retire(_handle);
}

Scene* Object::GetScene() const {
    const Object* o = this;
    while (o->_parent != nullptr) {
        o = o->_parent;
    }
    return o->_scene;
}

void Object::RefreshActiveInHierarchy() {
    // The parent's cached flag is taken as it stands, so it has to be right before its children
    // are refreshed; that is why the flag is stored ahead of the recursion.
    bool active = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
    if (active == _activeInHierarchy) {
        // Nothing below can change either: each child's flag follows from this one.
        return;
    }
    _activeInHierarchy = active;
    for (const auto& child : _children) {
        child->RefreshActiveInHierarchy();
    }
}

void Object::SetActiveSelfQuietly(bool active) {
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void Object::SetActive(bool active) {
    if (_activeSelf == active || _destroyed) {
        return;
    }
    bool parentActive = _parent == nullptr || _parent->ActiveInHierarchy();
    // Deactivate runs while the flags still say active, and Activate once they say so again. Under
    // an inactive parent only the own flag changes and World is not called.
    if (!active && parentActive) {
        _world->Deactivate(*this);
        SetActiveSelfQuietly(false);
        return;
    }
    SetActiveSelfQuietly(active);
    if (active && parentActive) {
        _world->Activate(*this);
    }
}

Vec3 Object::LocalEulerAngles() const {
    return QuatToEuler(_localRotation);
}
void Object::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

// Built as translation * rotation * scale, so a point is scaled first, then rotated, then moved:
// with scale 2, no rotation and position (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
Mat4 Object::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    m = glm::scale(m, _localScale);
    return m;
}

// The call for each child stops at one already marked, whose own subtree is marked too. That holds
// because LocalToWorld clears a flag only after those of the parents.
void Object::MarkWorldDirty() {
    _worldDirty = true;
    _inverseDirty = true;
    for (const auto& child : _children) {
        child->TransformChanged();
    }
}

const Mat4& Object::LocalToWorld() const {
    if (_worldDirty) {
        // The parents first: an object is never up to date below one that is not, which lets a
        // change stop marking at the first object marked already.
        if (_parent != nullptr) {
            _parent->LocalToWorld();
        }
        // Multiplied from this object up, not from the parent's matrix: products grouped the
        // other way differ in the last bits, and layouts and traces compare positions exactly.
        Mat4 m = LocalMatrix();
        for (const Object* p = _parent; p != nullptr; p = p->_parent) {
            m = p->LocalMatrix() * m;
        }
        _localToWorld = m;
        _worldDirty = false;
    }
    return _localToWorld;
}

const Mat4& Object::WorldToLocal() const {
    // The inverse is taken through LocalToWorld, so a current inverse implies a current world
    // matrix. TransformChanged relies on this when it tests _worldDirty alone.
    if (_inverseDirty) {
        _worldToLocal = glm::inverse(LocalToWorld());
        _inverseDirty = false;
    }
    return _worldToLocal;
}

Vec3 Object::Position() const {
    if (_parent == nullptr) {
        return _localPosition;
    }
    // The parent's matrix times the local position: what the cached matrix's last column holds,
    // without working out this object's own matrix for a moving object.
    return Vec3(_parent->LocalToWorld() * Vec4(_localPosition, 1.0f));
}

void Object::SetPosition(const Vec3& p) {
    if (_parent == nullptr) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(Vec3(_parent->WorldToLocal() * Vec4(p, 1.0f)));
}

Quat Object::Rotation() const {
    Quat q = _localRotation;
    for (const Object* p = _parent; p != nullptr; p = p->_parent) {
        q = p->_localRotation * q;
    }
    return q;
}

void Object::SetRotation(const Quat& q) {
    if (_parent == nullptr) {
        SetLocalRotation(q);
        return;
    }
    // The parent's world rotation is taken off on the left, the reverse of how Rotation composes.
    // Normalizing keeps rounding from building up over repeated sets.
    SetLocalRotation(glm::normalize(glm::inverse(_parent->Rotation()) * q));
}

Vec3 Object::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Object::SetEulerAngles(const Vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

Vec3 Object::WorldScale() const {
    Vec3 s = _localScale;
    for (const Object* p = _parent; p != nullptr; p = p->_parent) {
        s *= p->_localScale;
    }
    return s;
}

Vec3 Object::TransformPoint(const Vec3& p) const {
    return Vec3(LocalToWorld() * Vec4(p, 1.0f));
}
Vec3 Object::InverseTransformPoint(const Vec3& p) const {
    return Vec3(WorldToLocal() * Vec4(p, 1.0f));
}
Vec3 Object::TransformDirection(const Vec3& d) const {
    return Rotation() * d;
}
Vec3 Object::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(Rotation()) * d;
}
Vec3 Object::Right() const {
    return Rotation() * Vec3(1, 0, 0);
}
Vec3 Object::Up() const {
    return Rotation() * Vec3(0, 1, 0);
}
Vec3 Object::Forward() const {
    return Rotation() * Vec3(0, 0, 1);
}

void Object::Rotate(const Vec3& degrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(glm::normalize(_localRotation * EulerToQuat(degrees)));
}

void Object::DetachFromParent() {
    // Erasing from the list may drop the last other owner; this pointer keeps the object alive
    // until the end of the method.
    std::shared_ptr<Object> self = shared_from_this();
    if (_parent != nullptr) {
        std::erase_if(_parent->_children, [this](const auto& c) { return c.get() == this; });
        _parent = nullptr;
    } else if (_scene != nullptr) {
        std::erase_if(_scene->_roots, [this](const auto& c) { return c.get() == this; });
    }
    _scene = nullptr;
    MarkWorldDirty();
    RefreshActiveInHierarchy();
}

void Object::SetParent(Object* parent, bool keepWorld) {
    // The IsChildOf test keeps loops out of the hierarchy, without which the walks up the parents
    // would not end.
    if (parent == _parent || parent == this || (parent != nullptr && parent->IsChildOf(this))) {
        return;
    }
    // World values, active state and scene must be read before the detach, which clears the parent
    // and scene links they come from.
    Vec3 position = Position();
    Quat rotation = Rotation();
    Vec3 scale = WorldScale();
    bool wasActive = ActiveInHierarchy();
    Scene* scene = GetScene();
    std::shared_ptr<Object> self = shared_from_this();
    DetachFromParent();
    if (parent != nullptr) {
        _parent = parent;
        parent->_children.push_back(self);
    } else {
        _scene = scene != nullptr ? scene : _world->Scenes().Active();
        if (_scene != nullptr) {
            _scene->_roots.push_back(self);
        }
    }
    MarkWorldDirty();
    RefreshActiveInHierarchy();
    if (keepWorld) {
        SetPosition(position);
        SetRotation(rotation);
        // Scale is divided per axis: world 6 under a parent of 3 gives local 2. A parent scale of
        // 0 cannot be divided out, so the world value is used as the local one.
        Vec3 parentScale = parent != nullptr ? parent->WorldScale() : Vec3(1.0f);
        SetLocalScale(Vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                           parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                           parentScale.z != 0 ? scale.z / parentScale.z : scale.z));
    }
    // World is called only when the state before the move differs from the state after it; going
    // from one active parent to another calls neither.
    bool nowActive = ActiveInHierarchy();
    if (wasActive && !nowActive) {
        bool own = _activeSelf;
        SetActiveSelfQuietly(true);
        _world->Deactivate(*this);
        SetActiveSelfQuietly(own);
    } else if (!wasActive && nowActive) {
        _world->Activate(*this);
    }
}

Object* Object::Child(std::size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

// Takes one path part per level and the first child of that name that is not destroyed, without
// going back to try a later one of the same name. An empty path gives the object itself.
Object* Object::Find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty() && current != nullptr) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& c : current->_children) {
            if (!c->_destroyed && c->_name == part) {
                next = c.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Object*>(current);
}

int Object::SiblingIndex() const {
    const auto& list =
        _parent != nullptr ? _parent->_children : (_scene != nullptr ? _scene->_roots : _children);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Object::SetSiblingIndex(int index) {
    auto* list = _parent != nullptr ? &_parent->_children : (_scene != nullptr ? &_scene->_roots : nullptr);
    if (list == nullptr) {
        return;
    }
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& c) { return c.get() == this; });
    if (it == list->end()) {
        return;
    }
    // Held across the erase, as the list may own the last reference. The clamp uses the shortened
    // list: in a list of four, index 10 becomes 3, the last place.
    std::shared_ptr<Object> self = *it;
    list->erase(it);
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, self);
}

void Object::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Object::MoveToFirstChild() {
    SetSiblingIndex(0);
}

bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = this; o != nullptr; o = o->_parent) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

Object* Object::Root() {
    Object* o = this;
    while (o->_parent != nullptr) {
        o = o->_parent;
    }
    return o;
}

std::string Object::Path() const {
    std::string path = _name;
    for (const Object* p = _parent; p != nullptr; p = p->_parent) {
        path = p->_name + "/" + path;
    }
    return path;
}

Component* Object::Get(const TypeInfo& type) const {
    for (const auto& c : _components) {
        if (!c->IsDestroyed() && c->GetType().IsA(type)) {
            return c.get();
        }
    }
    return nullptr;
}

Component* Object::Add(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    raw->_object = this;
    _components.push_back(component);
    ++_componentsVersion;
    _world->Register(*raw);
    // While a file is being read, creation waits until every field and reference is set.
    if (ActiveInHierarchy() && !_world->ActivationSuspended()) {
        _world->CreateComponent(*raw);
    }
    return raw;
}

int Object::IndexOf(const Component* component) const {
    int index = 0;
    for (const auto& c : _components) {
        if (c.get() == component) {
            return index;
        }
        // Types related either way count, so with unrelated types A, B, A the second A has index
        // 1.
        if (c->GetType().IsA(component->GetType()) || component->GetType().IsA(c->GetType())) {
            ++index;
        }
    }
    return -1;
}

void Object::CollectSelfAndChildren(std::vector<Object*>& out, bool includeInactive) {
    // Skipping an object skips its whole subtree. Only own flags are tested, so inactive parents
    // above the starting object do not matter.
    if (_destroyed || (!includeInactive && !_activeSelf)) {
        return;
    }
    out.push_back(this);
    for (const auto& c : _children) {
        c->CollectSelfAndChildren(out, includeInactive);
    }
}

} // namespace pw
