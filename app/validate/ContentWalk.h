#pragma once

#include "platform/core/ReadContext.h"
#include "platform/core/TypeRegistry.h"

#include <functional>
#include <map>
#include <string>

namespace pw::app {

// A content file as the checks read it: its path relative to the content folder and its data.
struct ContentFile {
    std::string Path;
    Value Data;
};

// One field (or argument of a call written in data) whose description gives it a role.
struct RoleSite {
    const FieldRole& Role;
    // The field's value (one element of it, for a list of terms, scenes or assets).
    const Value& Data;
    // Path of the object whose component holds the field; empty in an asset file.
    const std::string& Object;
    // Where the field is, from the component or asset type: "StateMachine.States[0].Actions[1].Event".
    const std::string& Field;
    // The field's own name ("Event").
    const std::string& Name;
    // The data holding the field (the call, for an argument of a call).
    const Value& Owner;
    // SendsEvent: the event, and the data that refers to the machine it goes to (nullptr: none
    // given); with none given, EmptyIsOwn tells that it goes to the site's own machine (the object
    // of the component that holds the field) rather than nowhere.
    std::string Event;
    const Value* Machine = nullptr;
    bool EmptyIsOwn = false;
    // An argument of a call: the call's target as data (nullptr: none given).
    bool InCall = false;
    const Value* CallTarget = nullptr;
};

using RoleVisitor = std::function<void(const RoleSite&)>;

// Calls fn for every object of a scene ({"objects": [...]}) or template ({"object": {...}}), with
// its path from the root ("A/B/C"). Objects nested deeper than the reader takes them
// (ObjectReader::MaxDepth) are left out, as the reader leaves them out and reports them.
void EachObject(const Value& data,
                const std::function<void(const Value& object, const std::string& path)>& fn);
// Calls fn for every component of a scene's or template's objects.
void EachComponent(
    const Value& data,
    const std::function<void(const Value& component, const TypeInfo& type, const std::string& path)>& fn);
// Calls fn for every text anywhere in value, however deep, without recursion.
void EachString(const Value& value, const std::function<void(const std::string&)>& fn);

// Walks the components of a scene or template file, or the asset an asset file holds, through the
// descriptions of their types (fields, records, actions, calls and their operations' arguments),
// and calls fn for every field with a role.
void WalkRoles(const ContentFile& file, const RoleVisitor& fn);

// The ids of a scene's or template's objects ("#id") and the paths they stand for.
std::map<std::string, std::string> IdPaths(const Value& data);
// The object path an object reference ("#id", a path, {"object": ...}) stands for; empty when
// none.
std::string RefPath(const Value* ref, const std::map<std::string, std::string>& ids);

// The text of data[key], or empty.
std::string Text(const Value& data, const char* key);

} // namespace pw::app
