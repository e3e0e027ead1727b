// Input scripts: parsed (by the input's own loading), then played for a few frames.
#include "FuzzSupport.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pw::fuzz::Quiet();
    pw::WorldOptions options;
    options.ContentDir = pw::fuzz::Folder() + "/script-content";
    options.FixedFrameTime = 0.25; // a few frames cover the first seconds of the script
    pw::World world(options);
    pw::Input& input = world.Get<pw::Input>();
    input.LoadScriptText(pw::fuzz::Text(data, size), "fuzz.txt");
    world.RunFrames(8);
    return 0;
}
