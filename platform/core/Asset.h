#pragma once

#include "platform/core/Reflection.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace pw {

// Base of every asset: data assets (JSON with a "type"), templates, and assets made by loaders
// (pictures, sounds, term tables). Assets live as long as something holds them.
class Asset : public Reflected {
    PW_TYPE(Asset)
public:
    // Path relative to the content folder, e.g. "assets/SceneData.json".
    const std::string& Path() const { return _path; }
    // Called once after the fields are read from the file.
    virtual void OnLoaded() {}
    // Does now the work the asset leaves for its first use (samples to make, pixels to draw or
    // read back), so that the use costs nothing. Another thread may call it, as long as nothing
    // else uses the asset meanwhile. Nothing to do by default.
    virtual void MakeReady() {}

private:
    friend class AssetDb;
    std::string _path;
};

// A stored object hierarchy that is cloned to create scene objects. The file holds
// {"type": "Template", "object": { ...one object with its components and children... }}.
class Template : public Asset {
    PW_TYPE(Template)
public:
    Value Data;
};

// Loads assets by content-relative path and keeps them cached.
class AssetDb {
public:
    // Makes an asset from a file that is not a JSON data asset; keyed by file extension.
    using Loader = std::function<std::shared_ptr<Asset>(AssetDb& db, const std::string& path)>;

    AssetDb(World* world, std::string contentDir);
    World* GetWorld() const { return _world; }

    const std::string& ContentDir() const { return _contentDir; }
    std::string FullPath(const std::string& path) const;

    // Returns nullptr after logging one error naming the path (and the reader's place, when given).
    std::shared_ptr<Asset> Load(const std::string& path, const TypeInfo* expected, ReadContext* rc = nullptr);
    template <class T> std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(Load(path, &T::StaticType()));
    }
    // Registers an asset made in code (generated art and sounds) under a path.
    void Add(const std::string& path, std::shared_ptr<Asset> asset);
    // Reads a loaded asset's file again. A data asset (JSON) is read into the same object, so
    // every holder sees the change (a template gets its new object data); any other kind is
    // forgotten, so the next Load reads it afresh. False, after a logged error naming the file,
    // when the file cannot be read; the asset then keeps what it had. Not loaded: nothing to do.
    bool Reload(const std::string& path);
    bool Has(const std::string& path) const;
    // Forgets the assets read from files that nothing holds any more (what the scenes gone left
    // behind), so that their memory goes; a later Load reads them again. Assets added in code
    // stay. Returns how many were forgotten.
    int ForgetUnused();
    // Content-relative paths of the files under a folder with an extension, sorted.
    std::vector<std::string> List(const std::string& folder, const std::string& extension) const;

    static void RegisterLoader(const std::string& extension, Loader loader);

private:
    std::shared_ptr<Asset> LoadJson(const std::string& path, const TypeInfo* expected, ReadContext* rc);

    World* _world;
    std::string _contentDir;
    mutable std::recursive_mutex _mutex;
    std::map<std::string, std::shared_ptr<Asset>> _cache;
    // Paths of the assets added in code: they cannot be read again, so they are never forgotten.
    std::set<std::string> _added;
    // Files that failed to load, with the time they were written then.
    std::map<std::string, std::filesystem::file_time_type> _broken;
};

// Reads a whole file; false when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& out);

} // namespace pw
