/*
 * Reads the calls designers wire to an event, checks them against the reflected types while
 * reading, and runs them by name when the event is raised. Raise hands each wired call to
 * InvokeOperation, which finds the component and its method, and then calls the listeners added in
 * code. Reading reports problems through the ReadContext, while running logs them and goes on to
 * the next call.
 */
#include "platform/core/DesignerEvent.h"

#include "platform/core/Log.h"
#include "platform/core/NearestName.h"
#include "platform/core/World.h"

namespace pw {

// Tries the name as given, then with the case of its first letter flipped, so "Target" also finds
// "target" and the given spelling wins when both exist. The name must start with an ASCII letter.
// The result points into call and is good only as long as call is unchanged.
const Value* CallKey(const Value& call, std::string_view name) {
    if (!call.is_object() || name.empty()) {
        return nullptr;
    }
    std::string key(name);
    auto it = call.find(key);
    if (it == call.end()) {
        key[0] = static_cast<char>(key[0] >= 'A' && key[0] <= 'Z' ? key[0] - 'A' + 'a' : key[0] - 'a' + 'A');
        it = call.find(key);
    }
    return it == call.end() ? nullptr : &*it;
}

bool Serializer<DesignerCall>::Read(const Value& v, DesignerCall& out, ReadContext& rc) {
    if (!v.is_object()) {
        rc.Error("expected a call {\"Target\", \"Type\", \"Method\", \"Args\"}");
        return false;
    }
    bool ok = true;
    const Value* target = CallKey(v, "Target");
    // A null target counts as none given. Write stores null for that case, so it reads back the
    // same.
    out.TargetGiven = target != nullptr && !target->is_null();
    if (out.TargetGiven) {
        // The read stands before "&& ok" here and below, so that an earlier problem does not keep
        // later ones from being reported.
        ok = Serializer<Ref<Object>>::Read(*target, out.Target, rc) && ok;
    }
    const Value* method = CallKey(v, "Method");
    if (method == nullptr || !method->is_string()) {
        rc.Error("a call needs a \"Method\"");
        return false;
    }
    out.Method = method->get<std::string>();
    const Value* type = CallKey(v, "Type");
    out.Type = type != nullptr && type->is_string() ? type->get<std::string>() : std::string();
    if (out.Type.empty()) {
        rc.Error("a call needs the component \"Type\" (or \"Object\")");
        // The operations of "Object" are handled by hand in InvokeOperation, so their names are
        // not checked here.
        ok = false;
    } else if (out.Type != "Object") {
        const TypeInfo* info = TypeRegistry::Find(out.Type);
        if (info == nullptr) {
            rc.Error("unknown component type " + out.Type + DidYouMeanType(out.Type, TypeKind::Component));
            ok = false;
        } else if (info->FindMethod(out.Method) == nullptr) {
            rc.Error(out.Type + " has no operation " + out.Method + DidYouMeanOperation(out.Method, *info));
            ok = false;
        }
    }
    if (const Value* args = CallKey(v, "Args")) {
        ok = Serializer<std::vector<Value>>::Read(*args, out.Args, rc) && ok;
    }
    if (const TypeInfo* info = TypeRegistry::Find(out.Type)) {
        if (const MethodInfo* m = info->FindMethod(out.Method)) {
            ok = CheckCallArguments(*m, out.Args, rc) && ok;
        }
    }
    return ok;
}

bool CheckCallArguments(const MethodInfo& method, const std::vector<Value>& args, ReadContext& rc) {
    bool ok = true;
    // Only positions that have both an argument and a parameter are looked at; too many or too few
    // arguments are not reported here.
    const std::size_t count = std::min(args.size(), method.ParamAssets.size());
    for (std::size_t i = 0; i < count; ++i) {
        const TypeInfo& (*assetType)() = method.ParamAssets[i];
        const Value& arg = args[i];
        // A null entry marks a parameter that takes no asset. A null or empty argument means no
        // asset and passes.
        if (assetType == nullptr || arg.is_null() || (arg.is_string() && arg.get<std::string>().empty())) {
            continue;
        }
        const std::string field = rc.Field;
        // Errors name the argument counting from 1: for the field "OnOpen" and i = 1 the place
        // reads "OnOpen: argument 2". The old field is put back after each argument, so the
        // prefixes do not pile up.
        rc.Field = (field.empty() ? std::string() : field + ": ") + "argument " + std::to_string(i + 1);
        if (!arg.is_string()) {
            rc.Error("expected the path of a " + assetType().Name + " asset");
            ok = false;
        } else if (rc.TheWorld != nullptr &&
                   rc.TheWorld->Assets().Load(arg.get<std::string>(), &assetType(), &rc) == nullptr) {
            ok = false;
        }
        rc.Field = field;
    }
    return ok;
}

Value Serializer<DesignerCall>::Write(const DesignerCall& v, WriteContext& wc) {
    Value out = Value::object();
    out["Target"] = v.TargetGiven ? WriteObjectRef(v.Target.Get(), wc) : Value();
    out["Type"] = v.Type;
    out["Method"] = v.Method;
    out["Args"] = v.Args;
    return out;
}

bool InvokeOperation(Object* target, const std::string& type, const std::string& method,
                     const std::vector<Value>& args, const std::string& where) {
    if (type == "Object") {
        if (target == nullptr) {
            Log::Error(where + ": the call of Object." + method + " has no target object");
            return false;
        }
        // Anything but exactly one bool falls through to the error below; Destroy ignores its
        // arguments.
        if (method == "SetActive" && args.size() == 1 && args[0].is_boolean()) {
            target->SetActive(args[0].get<bool>());
            return true;
        }
        if (method == "Destroy") {
            target->GetWorld().Destroy(target);
            return true;
        }
        Log::Error(where + ": objects have no operation " + method + " taking these arguments");
        return false;
    }
    const TypeInfo* info = TypeRegistry::Find(type);
    if (info == nullptr) {
        Log::Error(where + ": unknown component type " + type);
        return false;
    }
    Component* component = nullptr;
    if (target != nullptr) {
        // With a target only that object is searched. Without one, the first object in the current
        // world's list that has the component is taken, and the search stops there.
        component = target->Get(*info);
    } else if (World* world = World::Current()) {
        for (Object* o : world->AllObjects(false)) {
            if ((component = o->Get(*info)) != nullptr) {
                break;
            }
        }
    }
    if (component == nullptr) {
        Log::Error(where + ": no " + type + " to call " + method + " on" +
                   (target != nullptr ? " (object " + target->Path() + ")" : std::string()));
        return false;
    }
    // Looked up on the component's own type, not on the type named in the call.
    const MethodInfo* m = component->GetType().FindMethod(method);
    if (m == nullptr) {
        Log::Error(where + ": " + type + " has no operation " + method);
        return false;
    }
    // Gives problems with the arguments a place to name: the caller's text stands in for the file,
    // followed by the object's path and "Type.Method".
    ReadContext rc;
    rc.File = where;
    rc.ObjectPath = component->GetObject().Path();
    rc.Field = type + "." + method;
    // Asset arguments are asset paths, read through the component's world.
    rc.TheWorld = &component->GetWorld();
    return m->Invoke(*component, args, rc);
}

void DesignerEvent::Raise(const std::vector<Value>& args) {
    // Copies: a call may change this event's wiring.
    std::vector<DesignerCall> calls = Calls;
    for (const DesignerCall& call : calls) {
        Object* target = call.Target.Get();
        // Without this check the null target would make InvokeOperation search by type and call
        // some other object's component.
        if (call.TargetGiven && target == nullptr) {
            continue; // the wired object is gone
        }
        // Stored arguments win: raised with [3], a call that stores [1.5] gets 1.5 and one that
        // stores nothing gets 3. The result is not used, so a failed call does not stop the rest.
        InvokeOperation(target, call.Type, call.Method, call.Args.empty() ? args : call.Args,
                        "designer event");
    }
    // Copied after the wired calls, so a listener they add is called this time. Changes made by
    // the listeners themselves count from the next Raise, and one removed meanwhile is still
    // called.
    std::vector<std::pair<int, Listener>> listeners = _listeners;
    for (auto& [id, listener] : listeners) {
        listener(args);
    }
}

int DesignerEvent::AddListener(Listener listener) {
    // Ids count up from 1 and are not reused after a removal, not even by RemoveAllListeners, so
    // an old id cannot remove a newer listener.
    int id = _nextId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void DesignerEvent::RemoveListener(int id) {
    std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
}

void DesignerEvent::RemoveAllListeners() {
    _listeners.clear();
}

} // namespace pw
