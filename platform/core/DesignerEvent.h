#pragma once

#include "platform/core/Reflection.h"

#include <functional>
#include <string>
#include <vector>

namespace pw {

// One wired call of a designer event: an operation of a component, by name, with stored
// arguments. Written in content as
//   {"Target": "#door", "Type": "Door", "Method": "Open", "Args": [1.5]}
// spelt as a call action spells its fields; the lower-case keys ("target", "type", "method",
// "args") are read too.
// With no target, the first live component of the type in the loaded scenes is called (for
// single instances that live in another scene). Type "Object" calls the object's own
// operations: "SetActive" with a bool.
struct DesignerCall {
    Ref<Object> Target;
    std::string Type;
    std::string Method;
    std::vector<Value> Args;
    // False when the data names no target: the call then looks the component up by type.
    bool TargetGiven = false;
};

template <> struct Serializer<DesignerCall> {
    static bool Read(const Value& v, DesignerCall& out, ReadContext& rc);
    static Value Write(const DesignerCall& v, WriteContext& wc);
    static std::string TypeName() { return "designer call"; }
};

// An event field of a component whose listeners designers wire. Raise calls the wired calls in
// order, then the listeners added in code, in the order they were added. A wired call with no
// stored arguments receives the arguments given to Raise.
class DesignerEvent {
public:
    using Listener = std::function<void(const std::vector<Value>&)>;

    std::vector<DesignerCall> Calls;

    void Raise(const std::vector<Value>& args = {});
    int AddListener(Listener listener);
    void RemoveListener(int id);
    // Removes the listeners added in code (wired calls stay).
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return _listeners.size(); }

private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 1;
};

// Checks the arguments scene data stores for an operation: each one passed to an asset parameter
// must be the path of an asset of that type (read through rc's world, when it has one). Problems
// are reported through rc, with the argument's number; false if there was one.
bool CheckCallArguments(const MethodInfo& method, const std::vector<Value>& args, ReadContext& rc);

// Calls an operation by name on a component of an object (type "Object": on the object
// itself). Logs an error naming what is missing and returns false when the call cannot be made.
bool InvokeOperation(Object* target, const std::string& type, const std::string& method,
                     const std::vector<Value>& args, const std::string& where);

template <> struct Serializer<DesignerEvent> {
    static bool Read(const Value& v, DesignerEvent& out, ReadContext& rc) {
        if (v.is_object() && v.contains("calls")) {
            return Serializer<std::vector<DesignerCall>>::Read(v["calls"], out.Calls, rc);
        }
        return Serializer<std::vector<DesignerCall>>::Read(v, out.Calls, rc);
    }
    static Value Write(const DesignerEvent& v, WriteContext& wc) {
        return Serializer<std::vector<DesignerCall>>::Write(v.Calls, wc);
    }
    static std::string TypeName() { return "designer event"; }
};

template <> struct ImpliedRole<DesignerEvent> {
    static FieldRole Get() { return FieldRole::Calls(); }
};
template <> struct ImpliedRole<std::vector<DesignerCall>> {
    static FieldRole Get() { return FieldRole::Calls(); }
};
template <> struct ImpliedRole<DesignerCall> {
    static FieldRole Get() { return FieldRole::Calls(); }
};

// The value of a call's key in either spelling ("Target" or "target"); nullptr when absent.
const Value* CallKey(const Value& call, std::string_view name);

} // namespace pw
