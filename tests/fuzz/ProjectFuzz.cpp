// content/project.json: the build list, layers, tags and collision matrix.
#include "FuzzSupport.h"

#include "platform/core/World.h"

// Writes the input as the project file of a content folder, then loads it into a World built anew
// for each input and dropped at the end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pw::fuzz::Quiet();
    std::string content = pw::fuzz::Folder() + "/project-content";
    pw::fuzz::Write(content + "/project.json", data, size);
    pw::WorldOptions options;
    options.ContentDir = content;
    options.FixedFrameTime = 1.0 / 60.0;
    pw::World world(options);
    world.LoadProject();
    return 0;
}
