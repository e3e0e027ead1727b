// Scene and template JSON through the object reader, with every registered type.
#include "FuzzSupport.h"

#include "platform/core/ObjectReader.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pw::fuzz::Quiet();
    static pw::World* world = [] {
        pw::WorldOptions options;
        options.ContentDir = PW_SOURCE_DIR "/content"; // templates in scenes resolve
        options.FixedFrameTime = 1.0 / 60.0;
        return new pw::World(options);
    }();
    static pw::Scene* scratch = world->Scenes().Create("Fuzz");
    pw::Value parsed = pw::Value::parse(pw::fuzz::Text(data, size), nullptr, false);
    if (parsed.is_discarded()) {
        return 0;
    }
    pw::ObjectReader reader(*world, "scenes/fuzz.json");
    std::vector<pw::Object*> roots;
    if (parsed.is_object() && parsed.contains("objects")) {
        roots = reader.ReadObjects(parsed["objects"], scratch, nullptr);
    } else if (pw::Object* one = reader.ReadObject(parsed, scratch, nullptr)) {
        roots.push_back(one);
    }
    reader.Finish(false);
    for (pw::Object* root : roots) {
        world->DestroyImmediate(root);
    }
    // A frame, as the game runs between loads: it lets go of the destroyed components' records,
    // so the next input starts from the same world (and leak checks see a balanced run).
    world->RunFrames(1);
    return 0;
}
