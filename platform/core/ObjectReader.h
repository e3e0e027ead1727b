#pragma once

#include "platform/core/Reflection.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pw {

class Object;
class Scene;
class World;

// The objects of one file (or one cloned hierarchy) by id, for references while reading.
class ObjectScope {
public:
    std::map<std::string, std::weak_ptr<Object>> Ids;
    std::vector<std::weak_ptr<Object>> Roots;
    std::shared_ptr<Object> Resolve(const std::string& text) const;
};

// Builds scene objects from content data:
//   {"name": "Door", "id": "door", "tag": "Grabbable", "layer": "Draggable", "active": true,
//    "position": [0, 1, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1],
//    "template": "templates/Prop.json", "developmentOnly": false, "components": [...], "children": [...]}
// Every field, reference and component of the hierarchy is read first; OnCreate and OnEnable
// follow, in hierarchy order, for the objects that are active. Bad data is reported with the
// file, the object path and the field, and the rest is still built.
class ObjectReader {
public:
    ObjectReader(World& world, std::string file);

    // Reads a list of objects into a scene (as roots) or under a parent.
    std::vector<Object*> ReadObjects(const Value& objects, Scene* scene, Object* parent);
    Object* ReadObject(const Value& object, Scene* scene, Object* parent);
    // References to objects outside the hierarchy ("$ext" indices), used by cloning.
    void SetExternals(const std::vector<std::shared_ptr<void>>* externals) { _externals = externals; }
    // Called for each top object before it is activated (clones set their placement here).
    void SetBeforeActivate(std::function<void(Object&)> fn) { _beforeActivate = std::move(fn); }
    // Resolves references, then activates (unless activate is false: the content checker reads
    // objects without running any of their hooks). Call once after the Read calls.
    void Finish(bool activate = true);
    int ErrorCount() const { return _errors; }

    // How deep objects may nest below a root, templates counted; deeper ones are refused with
    // "objects nested too deep (a template that contains itself?)".
    static constexpr int MaxDepth = 64;

private:
    Object* Build(const Value& data, Scene* scene, Object* parent, const std::string& parentPath, int depth,
                  ObjectScope& scope, const std::string& file);
    void ReadComponents(Object& object, const Value& list, const std::string& path, ObjectScope& scope,
                        const std::string& file);

    World& _world;
    std::string _file;
    ObjectScope _scope;
    // Scopes of templates placed inside the file; kept until references are resolved.
    std::vector<std::unique_ptr<ObjectScope>> _templateScopes;
    std::vector<std::function<void()>> _deferred;
    std::vector<std::shared_ptr<Object>> _tops;
    const std::vector<std::shared_ptr<void>>* _externals = nullptr;
    std::function<void(Object&)> _beforeActivate;
    int _errors = 0;
    bool _suspended = false;
};

// Writes a live hierarchy as data with ids, so that it can be read back as a clone. References
// to objects outside it go to the externals table.
Value WriteObjectTree(const Object& root, std::vector<std::shared_ptr<void>>& externals);

} // namespace pw
