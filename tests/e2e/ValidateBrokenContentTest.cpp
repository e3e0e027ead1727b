// `panelworks validate` on small broken content folders: every problem is named, the run fails.
#include <gtest/gtest.h>

#include "support/TestWorld.h"

#include <array>
#include <cstdio>
#include <string>

namespace pw {
namespace {

// Code keeps -1 unless the process ran and ended with an exit code of its own, so a pipe that
// never opened or a death by signal cannot pass for the 1 the test expects.
struct ValidateRun {
    int Code = -1;
    std::string Output;
};

ValidateRun Validate(const std::string& content) {
    // Single quotes keep the shell from splitting paths at spaces, and 2>&1 puts errors in the one
    // stream that popen reads.
    std::string cmd =
        std::string("'") + PW_BINARY_DIR + "/panelworks' validate --content '" + content + "' 2>&1";
    ValidateRun run;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    // A line longer than 4095 characters arrives in several pieces; appending them unchanged joins
    // it again.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        run.Output += buffer.data();
    }
    // Closed only after reading to the end: pclose waits for the process and returns its wait
    // status, which still has to be decoded.
    int status = ::pclose(pipe);
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(Validate, ReportsABrokenTermsFileDuplicateIdsAnEmptyBuildListAndChaptersThatLoop) {
    std::string content = test::MakeTempDir();
    test::WriteFile(content + "/project.json", R"({"buildList": []})");
    test::WriteFile(content + "/terms/Game.csv", "Key,English\nHello,\"Hello\nBye,Bye\n");
    test::WriteFile(content + "/scenes/Twice.json",
                    R"({"objects": [{"name": "A", "id": "same"}, {"name": "B", "id": "same"}]})");
    // Twice follows itself, and comes back once more after Other.
    test::WriteFile(content + "/assets/SceneData.json",
                    R"({"type": "SceneData", "GameplayScenes": ["Twice", "Twice", "Other", )"
                    R"({"m_SceneName": "Twice"}, "Last"]})");
    ValidateRun run = Validate(content);
    EXPECT_EQ(run.Code, 1) << run.Output;
    const char* expected[] = {
        "project.json:buildList: error: the build list is empty",
        "terms/Game.csv:2: error: quoted field is not closed",
        "scenes/Twice.json:B: error: id: the id \"same\" is already given to another object",
        "assets/SceneData.json:GameplayScenes: error: scene Twice leads to itself: its end loads Twice again",
        "assets/SceneData.json:GameplayScenes: error: scene Twice is listed twice (entries 0 and 3): the "
        "chapters from its first place repeat without end",
    };
    for (const char* line : expected) {
        EXPECT_NE(run.Output.find(line), std::string::npos) << line << "\n" << run.Output;
    }
    // Chapters listed once each are no fault.
    EXPECT_EQ(run.Output.find("scene Other"), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find("scene Last"), std::string::npos) << run.Output;
}

} // namespace
} // namespace pw
