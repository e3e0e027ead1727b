// Data assets read from JSON files: generated clips, mixers, shape art, materials, templates, the
// game's data records. The first byte picks the folder (and so the asset's expected place).
#include "FuzzSupport.h"

#include "platform/core/Asset.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pw::fuzz::Quiet();
    static pw::World* world = [] {
        pw::WorldOptions options;
        options.ContentDir = pw::fuzz::Folder() + "/asset-content";
        options.FixedFrameTime = 1.0 / 60.0;
        return new pw::World(options);
    }();
    if (size == 0) {
        return 0;
    }
    static const char* folders[] = {"sounds", "mixers", "art", "assets", "templates"};
    std::string path = std::string(folders[data[0] % 5]) + "/fuzz.json";
    std::string root = pw::fuzz::Folder() + "/asset-content";
    pw::fuzz::Write(root + "/" + path, data + 1, size - 1);
    pw::AssetDb db(world, root); // a fresh cache each time
    db.Load(path, nullptr);
    return 0;
}
