// `panelworks validate` on small broken content folders: every problem is named, the run fails.
#include <gtest/gtest.h>

#include "support/TestWorld.h"

#include <array>
#include <cstdio>
#include <string>

namespace pw {
namespace {

// Runs the built command-line program through a shell and checks what it reports about a broken
// content folder. Validate joins the error stream to the captured output and returns that text
// with the exit code. The test writes its broken files into a temporary folder first, then looks
// for one exact message per planted problem.
struct ValidateRun {
    int Code = -1;
    std::string Output;
};

ValidateRun Validate(const std::string& content) {
    std::string cmd =
        std::string("'") + PW_BINARY_DIR + "/panelworks' validate --content '" + content + "' 2>&1";
    ValidateRun run;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        run.Output += buffer.data();
    }
    int status = ::pclose(pipe);
    // The exit status means something only after a normal exit, so a run ended by a signal gives
    // -1, the same as a pipe that did not open.
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(Validate, ReportsABrokenTermsFileDuplicateIdsAndAnEmptyBuildList) {
    std::string content = test::MakeTempDir();
    test::WriteFile(content + "/project.json", R"({"buildList": []})");
    test::WriteFile(content + "/terms/Game.csv", "Key,English\nHello,\"Hello\nBye,Bye\n");
    test::WriteFile(content + "/scenes/Twice.json",
                    R"({"objects": [{"name": "A", "id": "same"}, {"name": "B", "id": "same"}]})");
    ValidateRun run = Validate(content);
    EXPECT_EQ(run.Code, 1) << run.Output;
    EXPECT_NE(run.Output.find("project.json:buildList: error: the build list is empty"), std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find("terms/Game.csv:2: error: quoted field is not closed"), std::string::npos)
        << run.Output;
    EXPECT_NE(
        run.Output.find("scenes/Twice.json:B: error: id: the id \"same\" is already given to another object"),
        std::string::npos)
        << run.Output;
}

} // namespace
} // namespace pw
