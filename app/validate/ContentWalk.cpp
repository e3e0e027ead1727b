/*
 * Walks parsed content data and hands a visitor the places where a field or a call argument
 * carries a role, such as a term, an asset or an event. Control runs from WalkRoles through the
 * object tree to the components, then into a Walker that matches JSON keys against type
 * descriptions and recurses through lists, records and nested typed values. Object paths and field
 * labels are built in one growing string per walk, and a step that appends to it cuts it back
 * before returning. Data that fits no known shape is passed over silently.
 */
#include "app/validate/ContentWalk.h"

#include "platform/core/DesignerEvent.h"
#include "platform/core/ObjectReader.h"
#include "platform/core/Serializer.h"

#include <vector>

namespace pw::app {

namespace {

// Values inside a field nest no deeper than this in content; deeper ones are not walked (the
// reader reports what it cannot take).
constexpr int MaxValueDepth = 64;

// Visits a parent before its children, extending the one path buffer shared by the recursion. The
// callback gets a reference to that buffer, so it must copy the path to keep it. An object without
// a string name appears as "?", and one nested past the reader's depth limit is dropped with its
// subtree.
void EachObjectAt(const Value& object, std::string& path, int depth,
                  const std::function<void(const Value&, const std::string&)>& fn) {
    if (!object.is_object() || depth > ObjectReader::MaxDepth) {
        return;
    }
    // Taken before the separator is added, so the final resize removes both the slash and the
    // name: "Root/Door" goes back to "Root" before the next sibling.
    const std::size_t parentLength = path.size();
    if (!path.empty()) {
        path += '/';
    }
    auto name = object.find("name");
    path +=
        name != object.end() && name->is_string() ? name->get_ref<const std::string&>() : std::string("?");
    fn(object, path);
    auto children = object.find("children");
    if (children != object.end() && children->is_array()) {
        for (const Value& child : *children) {
            EachObjectAt(child, path, depth + 1, fn);
        }
    }
    path.resize(parentLength);
}

// Walks one component or typed asset. It holds references to the visitor and the object path, so
// both must outlive it.
class Walker {
public:
    Walker(const RoleVisitor& fn, const std::string& object) : _fn(fn), _object(object) {}

    void Typed(const TypeInfo& type, const Value& data, int depth) {
        if (depth > MaxValueDepth) {
            return;
        }
        const std::size_t length = _label.size();
        // Only the outermost type puts its name into the label. A typed value in a list keeps the
        // label that led to it, as in "StateMachine.States[1].Actions[0]", without its own type
        // name.
        _label += _label.empty() ? type.Name : std::string();
        for (auto it = data.begin(); it != data.end(); ++it) {
            if (it.key() == "type") {
                continue;
            }
            if (const FieldInfo* field = type.FindField(it.key())) {
                Field(field->Name, field->Role, field->Record, it.value(), data, depth);
            }
        }
        // A type that is itself a call keeps its operation and arguments in the same object, so
        // that object is read a second time as a call.
        if (type.IsCall) {
            Call(data, depth);
        }
        _label.resize(length);
    }

private:
    // Reports the value whole first, then what is inside it. The record's field list comes from a
    // function, called only when the value is descended into.
    void Field(const std::string& name, const FieldRole& role, const std::vector<RecordField>* (*record)(),
               const Value& value, const Value& owner, int depth) {
        const std::size_t length = _label.size();
        _label += (_label.empty() ? "" : ".") + name;
        if (role) {
            Emit(name, role, value, owner, false, nullptr);
        }
        if (role.What == FieldRole::Kind::Calls) {
            Calls(value, depth);
        } else {
            Descend(value, record != nullptr ? record() : nullptr, depth + 1);
        }
        _label.resize(length);
    }

    // Lists pass the record on to their elements, so a record and a list of records are described
    // alike. Depth counts the list and the element separately: a component is at 0, its list field
    // at 1, an element at 2, and a list inside that element at 3.
    void Descend(const Value& value, const std::vector<RecordField>* record, int depth) {
        if (depth > MaxValueDepth) {
            return;
        }
        if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                const std::size_t length = _label.size();
                _label += "[" + std::to_string(i) + "]";
                Descend(value[i], record, depth + 1);
                _label.resize(length);
            }
            return;
        }
        if (!value.is_object()) {
            return;
        }
        auto type = value.find("type");
        const TypeInfo* info =
            type != value.end() && type->is_string() ? TypeRegistry::Find(type->get<std::string>()) : nullptr;
        // A registered "type" in the data wins over the field's record; the record serves when the
        // type is absent or unknown.
        if (info != nullptr) {
            Typed(*info, value, depth);
        } else if (record != nullptr) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                for (const RecordField& field : *record) {
                    if (field.Name == it.key()) {
                        // The record value is passed as the owner, so a role that names a sibling
                        // field finds it within the same record.
                        Field(field.Name, field.Role, field.Record, it.value(), value, depth);
                        break;
                    }
                }
            }
        }
    }

    // A designer event ({"calls": [...]} or a list) or a single call.
    void Calls(const Value& value, int depth) {
        // The "calls" key adds nothing to the label; a list adds its index, while a single call
        // adds none.
        const Value* list = &value;
        if (value.is_object() && value.contains("calls")) {
            list = &value["calls"];
        }
        if (list->is_object()) {
            Call(*list, depth);
        } else if (list->is_array()) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const std::size_t length = _label.size();
                _label += "[" + std::to_string(i) + "]";
                Call((*list)[i], depth);
                _label.resize(length);
            }
        }
    }

    // The arguments of a call written in data, by the roles of its operation's parameters.
    void Call(const Value& call, int depth) {
        const Value* type = CallKey(call, "Type");
        const Value* method = CallKey(call, "Method");
        const Value* args = CallKey(call, "Args");
        if (type == nullptr || !type->is_string() || method == nullptr || !method->is_string() ||
            args == nullptr || !args->is_array() || depth > MaxValueDepth) {
            return;
        }
        const TypeInfo* info = TypeRegistry::Find(type->get<std::string>());
        const MethodInfo* operation =
            info != nullptr ? info->FindMethod(method->get<std::string>()) : nullptr;
        if (operation == nullptr) {
            return;
        }
        const std::size_t length = _label.size();
        _label += "." + operation->Name;
        // Arguments pair with parameters by position, so three arguments against two parameter
        // roles look at the first two only.
        const std::size_t count = std::min(args->size(), operation->ParamRoles.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (operation->ParamRoles[i]) {
                Emit(operation->Name, operation->ParamRoles[i], (*args)[i], call, true,
                     CallKey(call, "Target"));
            }
        }
        _label.resize(length);
    }

    void Emit(const std::string& name, const FieldRole& role, const Value& value, const Value& owner,
              bool inCall, const Value* callTarget) {
        using Kind = FieldRole::Kind;
        // A list of terms, scenes or assets is reported item by item under the same label, without
        // an index; an empty list reports nothing.
        const bool each = role.What == Kind::Term || role.What == Kind::Scene || role.What == Kind::Asset;
        if (each && value.is_array()) {
            for (const Value& item : value) {
                Emit(name, role, item, owner, inCall, callTarget);
            }
            return;
        }
        RoleSite site{role, value, _object, _label, name, owner};
        site.InCall = inCall;
        site.CallTarget = callTarget;
        if (role.What == Kind::SendsEvent) {
            // With an event fixed by the role, the value itself names the machine. Otherwise the
            // value is the event, and the machine comes from the sibling field the role names or,
            // failing such a name, from the call's target. Machine points into the walked data and
            // is null when that field or target is absent.
            if (!role.Event.empty()) {
                site.Event = role.Event;
                site.Machine = &value;
            } else {
                site.Event = value.is_string() ? value.get<std::string>() : std::string();
                if (!role.To.empty()) {
                    auto to = owner.find(role.To);
                    site.Machine = to != owner.end() ? &*to : nullptr;
                    site.EmptyIsOwn = role.EmptyToIsOwn;
                } else {
                    site.Machine = callTarget;
                    site.EmptyIsOwn = true;
                }
            }
        } else if (role.What == Kind::BroadcastsEvent) {
            site.Event = value.is_string() ? value.get<std::string>() : std::string();
        }
        _fn(site);
    }

    const RoleVisitor& _fn;
    const std::string& _object;
    std::string _label;
};

} // namespace

// Takes a file with a list of root objects or with a single root; a list under "objects" wins if
// both are present.
void EachObject(const Value& data, const std::function<void(const Value&, const std::string&)>& fn) {
    std::string path;
    auto objects = data.find("objects");
    if (data.is_object() && objects != data.end() && objects->is_array()) {
        for (const Value& o : *objects) {
            EachObjectAt(o, path, 0, fn);
        }
        return;
    }
    auto object = data.is_object() ? data.find("object") : data.end();
    if (data.is_object() && object != data.end()) {
        EachObjectAt(*object, path, 0, fn);
    }
}

// Components whose type is not registered are skipped, so the callback can rely on its type
// description.
void EachComponent(const Value& data,
                   const std::function<void(const Value&, const TypeInfo&, const std::string&)>& fn) {
    EachObject(data, [&](const Value& object, const std::string& path) {
        auto components = object.find("components");
        if (components == object.end() || !components->is_array()) {
            return;
        }
        for (const Value& c : *components) {
            auto type = c.is_object() ? c.find("type") : c.end();
            if (c.is_object() && type != c.end() && type->is_string()) {
                if (const TypeInfo* info = TypeRegistry::Find(type->get<std::string>())) {
                    fn(c, *info, path);
                }
            }
        }
    });
}

// Uses its own stack instead of recursion, so deep nesting does not use up the call stack. The
// last item comes out first: ["a", "b"] gives "b", then "a". Object keys are not reported.
void EachString(const Value& value, const std::function<void(const std::string&)>& fn) {
    std::vector<const Value*> todo = {&value};
    while (!todo.empty()) {
        const Value* v = todo.back();
        todo.pop_back();
        if (v->is_string()) {
            fn(v->get_ref<const std::string&>());
        } else if (v->is_object() || v->is_array()) {
            for (const Value& item : *v) {
                todo.push_back(&item);
            }
        }
    }
}

void WalkRoles(const ContentFile& file, const RoleVisitor& fn) {
    const Value& data = file.Data;
    if (!data.is_object()) {
        return;
    }
    if (data.contains("objects") || data.contains("object")) {
        EachComponent(data, [&](const Value& component, const TypeInfo& type, const std::string& path) {
            // A fresh walker per component starts with an empty label, which is what makes Typed
            // put the type name in front.
            Walker(fn, path).Typed(type, component, 0);
        });
        return;
    }
    auto type = data.find("type");
    if (type != data.end() && type->is_string()) {
        if (const TypeInfo* info = TypeRegistry::Find(type->get<std::string>())) {
            // An asset has no object path, and the walker keeps a reference, so the empty path has
            // static life.
            static const std::string none;
            Walker(fn, none).Typed(*info, data, 0);
        }
    }
}

// Keys carry the "#" with which references are written: id "7" on "Root/Door" is stored as "#7".
// If an id occurs twice, the object visited last wins.
std::map<std::string, std::string> IdPaths(const Value& data) {
    std::map<std::string, std::string> ids;
    EachObject(data, [&](const Value& o, const std::string& path) {
        const std::string id = Text(o, "id");
        if (!id.empty()) {
            ids["#" + id] = path;
        }
    });
    return ids;
}

// A reference is a string or an object holding one under "object". An unknown id gives an empty
// result, just as a null reference does; a plain path is returned as written, without checking
// that it exists.
std::string RefPath(const Value* ref, const std::map<std::string, std::string>& ids) {
    if (ref == nullptr) {
        return {};
    }
    std::string text = ref->is_string() ? ref->get<std::string>() : Text(*ref, "object");
    if (text.starts_with("#")) {
        auto it = ids.find(text);
        return it != ids.end() ? it->second : std::string();
    }
    return text;
}

// A missing key, a value that is not a string and data that is not an object all give an empty
// string, so callers cannot tell these from an empty value.
std::string Text(const Value& data, const char* key) {
    if (!data.is_object()) {
        return {};
    }
    auto it = data.find(key);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace pw::app
