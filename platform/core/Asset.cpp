/*
 * Loads assets by path, keeps one shared instance of each in a cache and refreshes or forgets them
 * on request. Load looks in the cache first, then reads the file: JSON files go through LoadJson,
 * which creates the type named in the file, and other files go to the loader registered for their
 * extension. References between assets come back in through LoadAssetRef with the reader's
 * context, so errors reach the place that asked. Loaders are shared by all databases, while the
 * cache and the record of failed files belong to each one.
 */
#include "platform/core/Asset.h"

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pw {

namespace fs = std::filesystem;

const TypeInfo& Asset::StaticType() {
    static const TypeInfo& info = DefineType<Asset>("Asset", TypeKind::Asset, nullptr);
    return info;
}
PW_ASSET(Template, Asset)

namespace {
// Built on first use, so loaders can be registered during static initialisation.
std::map<std::string, AssetDb::Loader>& Loaders() {
    static std::map<std::string, AssetDb::Loader> loaders;
    return loaders;
}
} // namespace

bool ReadTextFile(const std::string& path, std::string& out) {
    // Binary mode keeps the bytes as they are, without line-end translation. If the file cannot be
    // opened, out is left untouched.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

AssetDb::AssetDb(World* world, std::string contentDir) : _world(world), _contentDir(std::move(contentDir)) {}

std::string AssetDb::FullPath(const std::string& path) const {
    // A path with a leading slash is used as it stands; with content folder "content", "ui/a.json"
    // becomes "content/ui/a.json".
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    return _contentDir + "/" + path;
}

void AssetDb::RegisterLoader(const std::string& extension, Loader loader) {
    // The key includes the dot, as in ".png", because Load looks it up with the extension the
    // filesystem library returns. Registering an extension again replaces its loader.
    Loaders()[extension] = std::move(loader);
}

void AssetDb::Add(const std::string& path, std::shared_ptr<Asset> asset) {
    std::lock_guard lock(_mutex);
    asset->_path = path;
    _cache[path] = std::move(asset);
    // Marks the asset as made in code: ForgetUnused must keep it, since there may be no file to
    // load it from again.
    _added.insert(path);
}

int AssetDb::ForgetUnused() {
    std::lock_guard lock(_mutex);
    int forgotten = 0;
    // An asset may hold others (a material its textures): forgetting it can leave them unheld,
    // so go round until a pass forgets nothing.
    for (bool more = true; more;) {
        more = false;
        for (auto it = _cache.begin(); it != _cache.end();) {
            // A count of 1 means that only the cache holds the asset. If a texture is visited
            // before the material that uses it, its count is 2 and it stays; the material goes in
            // that pass, the texture in the next, and the result is 2.
            if (it->second.use_count() == 1 && _added.count(it->first) == 0) {
                it = _cache.erase(it);
                ++forgotten;
                more = true;
            } else {
                ++it;
            }
        }
    }
    return forgotten;
}

bool AssetDb::Has(const std::string& path) const {
    std::lock_guard lock(_mutex);
    return _cache.count(path) != 0;
}

// Paths come back relative to the content folder, the form Load takes, and extension must include
// the dot. A folder that does not exist gives an empty list.
std::vector<std::string> AssetDb::List(const std::string& folder, const std::string& extension) const {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path root = FullPath(folder);
    if (!fs::is_directory(root, ec)) {
        return out;
    }
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) {
            break;
        }
        if (it->is_regular_file() && it->path().extension() == extension) {
            out.push_back(fs::relative(it->path(), _contentDir, ec).generic_string());
        }
    }
    // Directory order is unspecified, so sorting keeps the result the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

std::shared_ptr<Asset> AssetDb::Load(const std::string& path, const TypeInfo* expected, ReadContext* rc) {
    // An asset that refers to another can come back here through LoadAssetRef while the lock is
    // held, so the mutex must let the same thread lock it again.
    std::lock_guard lock(_mutex);
    auto report = [&](const std::string& message) {
        if (rc != nullptr) {
            rc->Error(message);
        } else {
            Log::Error(path + ": " + message);
        }
    };
    std::shared_ptr<Asset> asset;
    auto cached = _cache.find(path);
    bool leaves = false;
    for (const fs::path& part : fs::path(path)) {
        // Whole path parts are compared, so "a..b.png" is accepted and "ui/../a.json" is not. An
        // asset already in the cache is returned whatever its path looks like.
        leaves = leaves || part == "..";
    }
    if (cached == _cache.end() && leaves) {
        report("asset paths stay inside the content folder (no \"..\")");
        return nullptr;
    }
    std::error_code timeError;
    // The time is taken before the file is read, so an edit made during a failed read still counts
    // as a change. For a missing file timeError is set, no failure is recorded, and the next call
    // tries again.
    fs::file_time_type written = fs::last_write_time(FullPath(path), timeError);
    if (cached == _cache.end()) {
        // A file that failed is read (and its faults listed) once, until it changes.
        auto broken = _broken.find(path);
        if (broken != _broken.end() && !timeError && broken->second == written) {
            report("asset " + path + " could not be loaded (its errors are listed above)");
            return nullptr;
        }
    }
    if (cached != _cache.end()) {
        asset = cached->second;
    } else {
        std::string extension = fs::path(path).extension().string();
        if (extension == ".json") {
            asset = LoadJson(path, expected, rc);
        } else {
            auto loader = Loaders().find(extension);
            if (loader == Loaders().end()) {
                report("no loader for " + extension + " files (" + path + ")");
                return nullptr;
            }
            asset = loader->second(*this, path);
            if (!asset) {
                report("could not load asset " + path);
            }
        }
        if (!asset) {
            if (!timeError) {
                _broken[path] = written;
            }
            return nullptr;
        }
        _broken.erase(path);
        asset->_path = path;
        // Cached before the type check below, so asking with the wrong type fails that one call
        // but keeps the asset for a caller that expects the right type.
        _cache[path] = asset;
    }
    if (expected != nullptr && !asset->GetType().IsA(*expected)) {
        report("asset " + path + " is a " + asset->GetType().Name + ", not a " + expected->Name);
        return nullptr;
    }
    return asset;
}

bool AssetDb::Reload(const std::string& path) {
    std::lock_guard lock(_mutex);
    auto cached = _cache.find(path);
    if (cached == _cache.end()) {
        // Nothing is held under this path, so there is nothing to refresh; the next Load reads the
        // file anyway.
        return true;
    }
    if (fs::path(path).extension() != ".json") {
        // Assets from loaders are only dropped from the cache: the next Load makes a new one,
        // while present holders keep the old.
        _cache.erase(cached);
        return true;
    }
    // JSON assets are refilled in place, so everyone who holds the pointer sees the new values
    // without loading again.
    Asset& asset = *cached->second;
    ReadContext rc;
    rc.File = path;
    rc.TheWorld = _world;
    std::string text;
    if (!ReadTextFile(FullPath(path), text)) {
        rc.Error("cannot be read; the asset keeps what it had");
        return false;
    }
    std::string parseError;
    Value data = ParseJson(text, parseError);
    // An existing object cannot change its class, so the file must still name the same type. The
    // object test comes first because the key lookups need an object.
    if (!data.is_object() || !data.contains("type") || data["type"] != asset.GetType().Name) {
        rc.Error((data.is_discarded() ? parseError : "not a " + asset.GetType().Name + " asset") +
                 "; the asset keeps what it had");
        return false;
    }
    if (auto* templ = dynamic_cast<Template*>(&asset)) {
        if (!data.contains("object") || !data["object"].is_object()) {
            rc.Field = "object";
            rc.Error("a template needs one \"object\"");
            return false;
        }
        templ->Data = data["object"];
        return true;
    }
    bool ok = ReadFields(asset, data, rc);
    // Runs even when ReadFields reports failure, so that the asset can react to whatever its
    // fields now hold.
    asset.OnLoaded();
    return ok;
}

std::shared_ptr<Asset> AssetDb::LoadJson(const std::string& path, const TypeInfo* expected,
                                         ReadContext* outer) {
    (void)expected;
    ReadContext rc;
    rc.File = path;
    rc.TheWorld = _world;
    std::string text;
    if (!ReadTextFile(FullPath(path), text)) {
        // A missing file is reported in the context of the asset or object that refers to it,
        // where the path has to be corrected. Faults inside the file go to rc, which names the
        // file itself.
        if (outer != nullptr) {
            outer->Error("missing asset " + path);
        } else {
            rc.Error("missing asset file");
        }
        return nullptr;
    }
    std::string parseError;
    Value data = ParseJson(text, parseError);
    if (data.is_discarded() || !data.is_object()) {
        rc.Error(data.is_discarded() ? parseError : "not valid JSON: expected an object {...}");
        return nullptr;
    }
    if (!data.contains("type") || !data["type"].is_string()) {
        rc.Field = "type";
        rc.Error("an asset file needs a \"type\"");
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Find(data["type"].get<std::string>());
    // The name may belong to a registered type that is not an asset or has no way to be created;
    // both are refused like an unknown one.
    if (type == nullptr || type->Kind != TypeKind::Asset || !type->Create) {
        rc.Field = "type";
        rc.Error("unknown asset type " + data["type"].dump());
        return nullptr;
    }
    std::shared_ptr<Asset> asset = std::dynamic_pointer_cast<Asset>(type->Create());
    // Set before the fields are read and OnLoaded runs, so both can already rely on Path().
    asset->_path = path;
    if (auto* templ = dynamic_cast<Template*>(asset.get())) {
        if (!data.contains("object") || !data["object"].is_object()) {
            rc.Field = "object";
            rc.Error("a template needs one \"object\"");
            return nullptr;
        }
        templ->Data = data["object"];
    } else {
        // Assets may refer to other assets; they hold no references to scene objects.
        ReadFields(*asset, data, rc);
    }
    // Comes after the fields or the template data are filled in, since the hook may build on them.
    asset->OnLoaded();
    return asset;
}

std::shared_ptr<Asset> LoadAssetRef(const std::string& path, const TypeInfo* type, ReadContext& rc) {
    if (rc.TheWorld == nullptr) {
        rc.Error("assets cannot be read here");
        return nullptr;
    }
    // Passing rc on ties a failed load to the field being read.
    return rc.TheWorld->Assets().Load(path, type, &rc);
}

std::string AssetPathOf(const Asset* asset) {
    return asset != nullptr ? asset->Path() : std::string();
}

} // namespace pw
