#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pw {

// What reading and writing data needs: the data values, the reflected base, and the contexts that
// carry where the data comes from and how references resolve.

// Data values as they stand in content files and designer bindings.
using Value = nlohmann::json;

class Object;
class Component;
class Asset;
class World;
class ObjectScope;
struct TypeInfo;

enum class TypeKind { Component, Asset, Action, Other };

// Base of every reflected type: components, data assets and state-machine actions.
class Reflected {
public:
    virtual ~Reflected() = default;
    virtual const TypeInfo& GetType() const = 0;
};

// What a field reader needs: where the data comes from (for messages), how to resolve
// references, and a list of work to run once every object of the file exists.
class ReadContext {
public:
    std::string File;
    std::string ObjectPath;
    std::string Field;
    World* TheWorld = nullptr;
    ObjectScope* Scope = nullptr;
    // Objects and components outside a cloned hierarchy, referred to by "$ext" indices.
    const std::vector<std::shared_ptr<void>>* Externals = nullptr;
    std::vector<std::function<void()>>* Deferred = nullptr;
    // When set, each error is collected here as "field: message" instead of being logged.
    std::vector<std::string>* Errors = nullptr;
    int ErrorCount = 0;

    // Logs "file: object path: field: message" as an error (or adds it to Errors).
    void Error(const std::string& message);
    // Runs fn after every object of the file is created (at once when no list is attached).
    void Defer(std::function<void()> fn);
};

// What a field writer needs: the ids of objects inside the hierarchy being written, and a table
// for references that point outside it (used when cloning live objects).
class WriteContext {
public:
    std::map<const Object*, std::string> Ids;
    std::vector<std::shared_ptr<void>>* Externals = nullptr;
};

} // namespace pw
