// A headless run whose script has no "quit" and no --seconds still ends.
#include "PlayRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace pw::e2e {
namespace {

TEST(ScriptEnd, AHeadlessScriptWithoutQuitStopsSoonAfterItsLastAction) {
    PlayRun run = Play("no-quit", {.Script = "tests/e2e/fixtures/no-quit.txt"});
    EXPECT_EQ(run.ExitCode, 0);
    bool warned = std::any_of(run.Lines.begin(), run.Lines.end(), [](const std::string& line) {
        return line.find("no-quit.txt ended without quit; stopping") != std::string::npos;
    });
    EXPECT_TRUE(warned);
    std::filesystem::remove_all(run.Dir);
}

} // namespace
} // namespace pw::e2e
