/*
 * Turns structured data into objects with components and children, and writes an object tree back
 * to the same form. Build makes an object from its template first, then applies its fields,
 * components and children; object references are only noted at that time, since they may name an
 * object further on. Finish has to follow the last read: it resolves the noted references, lets
 * World activate again and then activates the top objects. Writing goes in two passes, ids before
 * content, and references that leave the tree become positions in a list of externals that the
 * reading side needs as well.
 */
#include "platform/core/ObjectReader.h"

#include "platform/core/Log.h"
#include "platform/core/NearestName.h"
#include "platform/core/World.h"

namespace pw {

// An "#id" is looked up in this scope alone, while a path goes through its root objects:
// "Menu/Title" takes a root called Menu and asks it for Title. The stored pointers are weak, so an
// object that is gone gives nullptr.
std::shared_ptr<Object> ObjectScope::Resolve(const std::string& text) const {
    if (!text.empty() && text[0] == '#') {
        auto it = Ids.find(text.substr(1));
        return it == Ids.end() ? nullptr : it->second.lock();
    }
    // "Root/Child/..." from the roots of the file.
    std::size_t slash = text.find('/');
    std::string rootName = text.substr(0, slash);
    for (const auto& weak : Roots) {
        std::shared_ptr<Object> root = weak.lock();
        if (!root || root->Name() != rootName) {
            continue;
        }
        if (slash == std::string::npos) {
            return root;
        }
        Object* found = root->Find(text.substr(slash + 1));
        // No return on a miss: another root with the same name may hold the path.
        if (found != nullptr) {
            return found->shared_from_this();
        }
    }
    return nullptr;
}

std::shared_ptr<Object> ResolveObjectRef(const Value& v, ReadContext& rc) {
    if (v.is_object() && v.contains("$ext") && v["$ext"].is_number_unsigned() && rc.Externals != nullptr) {
        // The list holds untyped pointers, so the cast relies on the key: "$ext" is written for
        // objects and "$extc" for components. An index past the end gives nullptr without an
        // error.
        std::size_t index = v["$ext"].get<std::size_t>();
        if (index < rc.Externals->size()) {
            return std::static_pointer_cast<Object>((*rc.Externals)[index]);
        }
        return nullptr;
    }
    if (v.is_object() && v.contains("object")) {
        return ResolveObjectRef(v["object"], rc);
    }
    if (!v.is_string()) {
        rc.Error("expected an object reference (\"#id\" or a path), got " + v.dump());
        return nullptr;
    }
    std::string text = v.get<std::string>();
    std::shared_ptr<Object> found = rc.Scope != nullptr ? rc.Scope->Resolve(text) : nullptr;
    if (!found) {
        rc.Error("no object " + text);
    }
    return found;
}

std::shared_ptr<Component> ResolveComponentRef(const Value& v, const TypeInfo* type, ReadContext& rc) {
    if (v.is_object() && v.contains("$extc") && v["$extc"].is_number_unsigned() && rc.Externals != nullptr) {
        std::size_t index = v["$extc"].get<std::size_t>();
        if (index < rc.Externals->size()) {
            return std::static_pointer_cast<Component>((*rc.Externals)[index]);
        }
        return nullptr;
    }
    const TypeInfo* wanted = type;
    // A plain text value names just the object, and the first component that fits the field's type
    // is taken.
    Value objectRef = v;
    int index = 0;
    if (v.is_object()) {
        if (v.contains("type") && v["type"].is_string()) {
            const TypeInfo* named = TypeRegistry::Find(v["type"].get<std::string>());
            if (named == nullptr || (type != nullptr && !named->IsA(*type))) {
                rc.Error("component type " + v["type"].dump() + " does not fit " + (type ? type->Name : ""));
                return nullptr;
            }
            wanted = named;
        }
        if (v.contains("index") && v["index"].is_number_integer()) {
            index = v["index"].get<int>();
        }
        objectRef = v.contains("object") ? v["object"] : Value();
    }
    std::shared_ptr<Object> object = ResolveObjectRef(objectRef, rc);
    if (!object) {
        return nullptr;
    }
    for (const auto& c : object->Components()) {
        if (wanted == nullptr || c->GetType().IsA(*wanted)) {
            // Counts down over the fitting components: index 1 passes the first and returns the
            // second. A negative index matches none and ends in the error below.
            if (index-- == 0) {
                return c;
            }
        }
    }
    rc.Error("object " + object->Path() + " has no " +
             (wanted != nullptr ? wanted->Name : std::string("component")));
    return nullptr;
}

Value WriteObjectRef(const Object* object, WriteContext& wc) {
    if (object == nullptr) {
        return nullptr;
    }
    // The ids cover the objects of the written tree, so a copy refers to its own parts, while an
    // object outside is kept by pointer and found again as itself. The path is left for when there
    // is no list.
    auto it = wc.Ids.find(object);
    if (it != wc.Ids.end()) {
        return "#" + it->second;
    }
    if (wc.Externals != nullptr) {
        wc.Externals->push_back(const_cast<Object*>(object)->shared_from_this());
        return Value{{"$ext", wc.Externals->size() - 1}};
    }
    return object->Path();
}

Value WriteComponentRef(const Component* component, WriteContext& wc) {
    if (component == nullptr) {
        return nullptr;
    }
    const Object& object = component->GetObject();
    auto it = wc.Ids.find(&object);
    if (it != wc.Ids.end()) {
        int index = 0;
        for (const auto& c : object.Components()) {
            if (c.get() == component) {
                break;
            }
            if (c->GetType().IsA(component->GetType())) {
                ++index;
            }
        }
        return Value{{"object", "#" + it->second}, {"type", component->GetType().Name}, {"index", index}};
    }
    if (wc.Externals != nullptr) {
        wc.Externals->push_back(const_cast<Component*>(component)->shared_from_this());
        return Value{{"$extc", wc.Externals->size() - 1}};
    }
    return Value{{"object", object.Path()}, {"type", component->GetType().Name}};
}

const TypeInfo* ComponentTypeOf(const Component* component) {
    return component != nullptr ? &component->GetType() : nullptr;
}

bool Serializer<Ref<Object>>::Read(const Value& v, Ref<Object>& out, ReadContext& rc) {
    out = nullptr;
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
        return true;
    }
    // Context and value are copied because the originals may be gone when the call runs. The field
    // is held by address, so its owner must not move or die before then. The true returned here
    // does not mean that the object was found.
    ReadContext saved = rc;
    Ref<Object>* target = &out;
    rc.Defer([saved, v, target]() mutable { *target = ResolveObjectRef(v, saved); });
    return true;
}

ObjectReader::ObjectReader(World& world, std::string file) : _world(world), _file(std::move(file)) {}

std::vector<Object*> ObjectReader::ReadObjects(const Value& objects, Scene* scene, Object* parent) {
    std::vector<Object*> out;
    if (!objects.is_array()) {
        ReadContext rc;
        rc.File = _file;
        rc.Field = "objects";
        rc.Error("expected a list of objects");
        ++_errors;
        return out;
    }
    for (const Value& o : objects) {
        if (Object* made = ReadObject(o, scene, parent)) {
            out.push_back(made);
        }
    }
    return out;
}

Object* ObjectReader::ReadObject(const Value& object, Scene* scene, Object* parent) {
    // Suspended once for all reads up to Finish, so the flag pairs one suspend with one resume.
    if (!_suspended) {
        _world.SuspendActivation();
        _suspended = true;
    }
    Object* made =
        Build(object, scene, parent, parent != nullptr ? parent->Path() : std::string(), 0, _scope, _file);
    if (made != nullptr) {
        // The top object is held until Finish. Its entry in Roots is added only after Build, so a
        // path reference through it could not be resolved any earlier.
        _tops.push_back(made->shared_from_this());
        _scope.Roots.push_back(made->weak_from_this());
    }
    return made;
}

// Makes one object with everything below it, calling itself for children and for the template. The
// scope says where ids count, and the file is the one that messages name. Nullptr means that
// nothing was made: wrong data, too much nesting or a development-only object.
Object* ObjectReader::Build(const Value& data, Scene* scene, Object* parent, const std::string& parentPath,
                            int depth, ObjectScope& scope, const std::string& file) {
    ReadContext rc;
    rc.File = file;
    rc.TheWorld = &_world;
    rc.Scope = &scope;
    rc.Externals = _externals;
    rc.Deferred = &_deferred;
    if (!data.is_object()) {
        rc.ObjectPath = parentPath;
        rc.Error("expected an object, got " + data.dump());
        ++_errors;
        return nullptr;
    }
    if (depth > MaxDepth) {
        rc.ObjectPath = parentPath;
        rc.Error("objects nested too deep (a template that contains itself?)");
        ++_errors;
        return nullptr;
    }
    // Objects for development builds only (debug panels) are left out of release builds.
    if (data.contains("developmentOnly") && data["developmentOnly"].is_boolean() &&
        data["developmentOnly"].get<bool>() && !_world.Options().Development) {
        return nullptr;
    }
    std::string name = "Object";
    if (data.contains("name") && data["name"].is_string()) {
        name = data["name"].get<std::string>();
    } else if (data.contains("name")) {
        rc.ObjectPath = parentPath;
        rc.Field = "name";
        rc.Error("expected a text name, got " + data["name"].dump());
        rc.Field.clear();
    }
    // "ui/Button.json" gives Button. A bare ".json" is kept, since cutting it would leave an empty
    // name.
    if (!data.contains("name") && data.contains("template") && data["template"].is_string()) {
        std::string path = data["template"].get<std::string>();
        std::size_t slash = path.find_last_of('/');
        name = path.substr(slash == std::string::npos ? 0 : slash + 1);
        if (name.size() > 5 && name.ends_with(".json")) {
            name.resize(name.size() - 5);
        }
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    rc.ObjectPath = path;

    Object* object = nullptr;
    if (data.contains("template")) {
        rc.Field = "template";
        std::shared_ptr<Template> templ;
        if (data["template"].is_string()) {
            templ = std::dynamic_pointer_cast<Template>(
                _world.Assets().Load(data["template"].get<std::string>(), &Template::StaticType(), &rc));
        } else {
            rc.Error("expected a template path");
        }
        if (templ) {
            // The template's objects get ids of their own, in a scope of their own.
            _templateScopes.push_back(std::make_unique<ObjectScope>());
            // The scope sits on the heap because deferred references keep its address: when a
            // nested template grows the list, the pointers move but the scopes do not.
            ObjectScope& inner = *_templateScopes.back();
            // The template is built in place under the same parent, and the entry's own fields
            // then overwrite what it set. This uses up one level of depth, so a template that
            // contains itself runs into MaxDepth.
            object = Build(templ->Data, scene, parent, parentPath, depth + 1, inner, templ->Path());
            if (object != nullptr) {
                inner.Roots.push_back(object->weak_from_this());
                object->SetName(name);
            }
        }
        rc.Field.clear();
    }
    if (object == nullptr) {
        object = _world.CreateObject(name, parent, scene);
    }
    if (data.contains("id")) {
        if (data["id"].is_string()) {
            // The id goes into the scope of the entry, even for an object made from a template,
            // which may have another id in the template's own scope.
            std::weak_ptr<Object>& slot = scope.Ids[data["id"].get<std::string>()];
            if (!slot.expired()) {
                rc.Field = "id";
                rc.Error("the id " + data["id"].dump() +
                         " is already given to another object; this one keeps it");
            }
            slot = object->weak_from_this();
        } else {
            rc.Field = "id";
            rc.Error("expected a text id");
        }
    }
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        const Value& v = it.value();
        rc.Field = key;
        if (key == "name" || key == "id" || key == "template" || key == "components" || key == "children" ||
            key == "developmentOnly") {
            continue;
        }
        if (key == "tag") {
            std::string tag;
            if (Serializer<std::string>::Read(v, tag, rc)) {
                object->SetTag(tag);
            }
        } else if (key == "layer") {
            if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32) {
                object->SetLayer(v.get<int>());
            } else if (v.is_string() && _world.Project().LayerOf(v.get<std::string>()) >= 0) {
                object->SetLayer(_world.Project().LayerOf(v.get<std::string>()));
            } else {
                rc.Error("unknown layer " + v.dump());
            }
        } else if (key == "active") {
            bool active = true;
            if (Serializer<bool>::Read(v, active, rc)) {
                object->SetActiveSelfQuietly(active);
            }
        } else if (key == "position") {
            Vec3 p;
            if (Serializer<Vec3>::Read(v, p, rc)) {
                object->SetLocalPosition(p);
            }
        } else if (key == "rotation") {
            Quat q;
            if (Serializer<Quat>::Read(v, q, rc)) {
                object->SetLocalRotation(q);
            }
        } else if (key == "scale") {
            Vec3 s;
            float uniform = 1.0f;
            // A single number scales evenly, 2 giving (2, 2, 2). With two numbers such as [2, 3] z
            // becomes 1, as a z of 0 would flatten the object and leave its matrix without an
            // inverse.
            if (v.is_number()) {
                if (Serializer<float>::Read(v, uniform, rc)) {
                    object->SetLocalScale(Vec3(uniform));
                }
            } else if (Serializer<Vec3>::Read(v, s, rc)) {
                if (v.size() == 2) {
                    s.z = 1.0f;
                }
                object->SetLocalScale(s);
            }
        } else {
            rc.Error("unknown object field" +
                     DidYouMean(key, {"name", "id", "tag", "layer", "active", "position", "rotation", "scale",
                                      "template", "developmentOnly", "components", "children"}));
        }
    }
    _errors += rc.ErrorCount;
    if (data.contains("components")) {
        ReadComponents(*object, data["components"], path, scope, file);
    }
    if (data.contains("children")) {
        const Value& children = data["children"];
        if (!children.is_array()) {
            rc.Field = "children";
            rc.Error("expected a list of objects");
            ++_errors;
        } else {
            for (const Value& child : children) {
                // Children share the scope and file, so ids work across the whole file. They come
                // in addition to those a template has made already. No scene is passed, since they
                // belong to it through their parent.
                Build(child, nullptr, object, path, depth + 1, scope, file);
            }
        }
    }
    return object;
}

void ObjectReader::ReadComponents(Object& object, const Value& list, const std::string& path,
                                  ObjectScope& scope, const std::string& file) {
    ReadContext rc;
    rc.File = file;
    rc.ObjectPath = path;
    rc.TheWorld = &_world;
    rc.Scope = &scope;
    rc.Externals = _externals;
    rc.Deferred = &_deferred;
    if (!list.is_array()) {
        rc.Field = "components";
        rc.Error("expected a list of components");
        ++_errors;
        return;
    }
    for (const Value& data : list) {
        if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
            rc.Field = "components";
            rc.Error("a component needs a \"type\"");
            continue;
        }
        std::string typeName = data["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        rc.Field = typeName;
        if (type == nullptr || type->Kind != TypeKind::Component || !type->Create) {
            rc.Error("unknown component type" + DidYouMeanType(typeName, TypeKind::Component));
            continue;
        }
        // A template's component of the same type is overridden rather than added twice,
        // when the entry says so.
        Component* component = nullptr;
        const Value* override = data.contains("override") ? &data["override"] : nullptr;
        if (override != nullptr && !override->is_boolean()) {
            rc.Error("\"override\" expects true or false, got " + override->dump());
        } else if (override != nullptr && override->get<bool>()) {
            // The first component of the type, or of one derived from it, is reused. When there is
            // none, the entry adds a new one as usual.
            component = object.Get(*type);
        }
        if (component == nullptr) {
            std::shared_ptr<Component> made = std::dynamic_pointer_cast<Component>(type->Create());
            // Attached before its fields are read; with activation suspended, Add does not create
            // it yet, so OnCreate finds the fields filled.
            component = object.Add(made);
        }
        ReadFields(*component, data, rc, {"override"});
    }
    _errors += rc.ErrorCount;
}

void ObjectReader::Finish(bool activate) {
    // References come first, before activation is allowed again and a hook could read a field that
    // is still empty.
    for (std::size_t i = 0; i < _deferred.size(); ++i) {
        _deferred[i]();
    }
    _deferred.clear();
    // Not before the loop, as the deferred calls hold pointers to these scopes.
    _templateScopes.clear();
    if (_suspended) {
        _world.ResumeActivation();
        _suspended = false;
    }
    for (auto& top : _tops) {
        if (_beforeActivate) {
            _beforeActivate(*top);
        }
    }
    if (!activate) {
        _tops.clear();
        return;
    }
    for (auto& top : _tops) {
        // Tested one by one, because activating an earlier top runs hooks, which can destroy or
        // switch off a later one.
        if (!top->IsDestroyed() && top->ActiveInHierarchy()) {
            _world.Activate(*top);
        }
    }
    _tops.clear();
}

namespace {
void AssignIds(const Object& o, WriteContext& wc) {
    // Numbered parents first: a root with two children, the first having one of its own, gives o0
    // for the root, o1 and o2 for the first child and its child, and o3. The right side is
    // evaluated before the entry is added, so the count starts at 0. Destroyed objects are passed
    // over here as in WriteTree, which therefore finds an id for each object it writes.
    wc.Ids[&o] = "o" + std::to_string(wc.Ids.size());
    for (const auto& c : o.Children()) {
        if (!c->IsDestroyed()) {
            AssignIds(*c, wc);
        }
    }
}

// Uses the keys that Build reads, with templates already expanded into plain objects, so reading
// the result back loads no object template.
Value WriteTree(const Object& o, WriteContext& wc, ProjectSettings& project) {
    (void)project;
    Value out = Value::object();
    out["name"] = o.Name();
    out["id"] = wc.Ids[&o];
    out["tag"] = o.Tag();
    out["layer"] = o.Layer();
    out["active"] = o.ActiveSelf();
    out["position"] = Serializer<Vec3>::Write(o.LocalPosition(), wc);
    // The exact quaternion, so that a clone is not rotated by rounding.
    const Quat& q = o.LocalRotation();
    // w goes last here, unlike in the Quat constructor, which takes it first.
    out["rotation"] = Value::array({q.x, q.y, q.z, q.w});
    out["scale"] = Serializer<Vec3>::Write(o.LocalScale(), wc);
    Value components = Value::array();
    for (const auto& c : o.Components()) {
        if (!c->IsDestroyed()) {
            components.push_back(WriteFields(*c, wc));
        }
    }
    out["components"] = components;
    Value children = Value::array();
    for (const auto& c : o.Children()) {
        if (!c->IsDestroyed()) {
            children.push_back(WriteTree(*c, wc, project));
        }
    }
    out["children"] = children;
    return out;
}
} // namespace

// Externals are added to the caller's list, which must reach the reader along with the value, as
// "$ext" and "$extc" are positions in it. Ids are given to the whole tree before writing, since a
// reference can point to an object written later.
Value WriteObjectTree(const Object& root, std::vector<std::shared_ptr<void>>& externals) {
    WriteContext wc;
    wc.Externals = &externals;
    AssignIds(root, wc);
    return WriteTree(root, wc, root.GetWorld().Project());
}

} // namespace pw
