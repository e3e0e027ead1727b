// Hostile content: an object tree nested 40,000 deep. The check refuses it where play does, with
// the same error, and its memory does not grow with the depth.
#include "e2e/Command.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pw::e2e {
namespace {

namespace fs = std::filesystem;

TEST(ValidateDeepNesting, AnObjectTreeTooDeepGetsPlaysErrorAtPlaysDepth) {
    fs::path dir = FreshFolder("validate-deep");
    fs::create_directories(dir / "content/scenes");
    std::ofstream(dir / "content/project.json") << R"({"buildList": ["Deep"]})";
    {
        const int depth = 40000;
        std::ofstream scene(dir / "content/scenes/Deep.json");
        scene << R"({"objects": [)";
        for (int i = 0; i < depth; ++i) {
            scene << R"({"name": "A", "components": [{"type": "UIRect"}], "children": [)";
        }
        for (int i = 0; i < depth; ++i) {
            scene << "]}";
        }
        scene << "]}";
    }
    // The deepest object built is 64 levels below the root: its path has 65 names.
    std::string path = "A";
    for (int i = 0; i < 64; ++i) {
        path += "/A";
    }
    const std::string error = "objects nested too deep (a template that contains itself?)";

    CommandRun check = RunPanelworks({"validate", "--content", "content"}, dir);
    EXPECT_EQ(check.ExitCode, 1) << check.Err.substr(0, 2000);
    EXPECT_NE(check.Out.find("scenes/Deep.json:" + path + ": error: " + error), std::string::npos)
        << check.Out.substr(0, 2000);

    CommandRun play =
        RunPanelworks({"play", "--headless", "--no-draw", "--content", "content", "--seconds", "0",
                       "--settings", "settings.json", "--data-dir", "data", "--log", "log.txt"},
                      dir);
    std::ifstream logFile(dir / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("scenes/Deep.json: " + path + ": " + error), std::string::npos) << log.substr(0, 2000);
}

} // namespace
} // namespace pw::e2e
