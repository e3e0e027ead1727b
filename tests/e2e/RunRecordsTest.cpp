/*
 * Runs the built program as a separate process and checks the records it leaves: its version text,
 * the content folder it reports, its rotated logs and its crash report. Most runs go through
 * RunPanelworks, which hands back the exit code and the output. The crash test starts the game
 * itself, because it has to signal the process while it is still running, and then uses an
 * ordinary run to see the report picked up.
 */
#include "e2e/Command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace pw::e2e {
namespace {

namespace fs = std::filesystem;

const std::string Content = std::string(PW_SOURCE_DIR) + "/content";

// Puts home and state under the test's own folder; the tests then look for logs and the crash
// report in state/panelworks below it.
std::vector<std::string> PlayerFolders(const fs::path& dir) {
    return {"HOME=" + (dir / "home").string(), "XDG_STATE_HOME=" + (dir / "state").string(),
            "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
}

TEST(RunRecords, VersionPrintsTheReleaseAndTheCommit) {
    for (const char* ask : {"--version", "version"}) {
        CommandRun run = RunPanelworks({ask}, FreshFolder("version"));
        EXPECT_EQ(run.ExitCode, 0);
        // The major version is fixed here and in the crash report check, so both change with a new
        // one.
        EXPECT_TRUE(run.Out.starts_with("panelworks 1.")) << run.Out;
        // Built from this checkout, so the commit is known.
        EXPECT_NE(run.Out.find("(commit "), std::string::npos) << run.Out;
    }
}

TEST(RunRecords, WithoutAContentOptionTheCheckoutContentIsFoundFromAnyFolder) {
    // The build folder's program finds the checkout's content beside the build folder.
    fs::path dir = FreshFolder("find_content");
    CommandRun run = RunPanelworks({"validate"}, dir);
    EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    EXPECT_NE(run.Out.find("/content: no problems"), std::string::npos) << run.Out;
}

TEST(RunRecords, TheLogOfEachRunGoesToTheStateFolderKeepingTheLastThree) {
    fs::path dir = FreshFolder("rotated_log");
    const fs::path state = dir / "state" / "panelworks";
    // One run more than the logs that are kept: the current log, .1 and .2 must exist, and a .3
    // would be the fourth.
    for (int i = 0; i < 4; ++i) {
        CommandRun run = RunPanelworks({"play", "--content", Content, "--headless", "--seconds", "0.2",
                                        "--trace", "--settings", (dir / "settings.json").string()},
                                       dir, PlayerFolders(dir));
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
    }
    EXPECT_NE(ReadFile(state / "panelworks.log").find("scene-loaded"), std::string::npos);
    EXPECT_TRUE(fs::exists(state / "panelworks.1.log"));
    EXPECT_TRUE(fs::exists(state / "panelworks.2.log"));
    EXPECT_FALSE(fs::exists(state / "panelworks.3.log"));
}

TEST(RunRecords, ACrashLeavesAReportThatTheNextStartNames) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own crash handlers stand in for the report";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // Clang reports the sanitizer through __has_feature. The check has its own nested #if because
    // a compiler without __has_feature could not parse the call.
    GTEST_SKIP() << "the sanitizers' own crash handlers stand in for the report";
#endif
#endif
    fs::path dir = FreshFolder("crash_report");
    const fs::path state = dir / "state" / "panelworks";
    const std::string program = std::string(PW_BINARY_DIR) + "/panelworks";
    const std::string settings = (dir / "settings.json").string();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("HOME", (dir / "home").c_str(), 1);
        setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
        execl(program.c_str(), program.c_str(), "play", "--content", Content.c_str(), "--headless", "--trace",
              "--seconds", "60", "--settings", settings.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit ends the child without running the test program's
        // exit handlers or flushing its copied buffers, and the parent then fails at WIFSIGNALED.
        _exit(127);
    }
    // The game is running once its log names the first scene.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Running out of time only ends the wait. The signal is sent all the same, and the checks
    // below show what was missing.
    while (ReadFile(state / "panelworks.log").find("scene-loaded") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGSEGV);
    int status = 0;
    // Waiting for the process to end comes before reading the report, so the text is no longer
    // being written.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV); // the report does not hide how the process ended

    const std::string report = ReadFile(state / "crash.txt");
    EXPECT_NE(report.find("panelworks 1."), std::string::npos) << report;
    EXPECT_NE(report.find("Stopped by signal 11, SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("scene-loaded"), std::string::npos) << "the last log lines: " << report;

    // The same state folder as the crashed run, so this start can find its report; zero seconds is
    // enough for that.
    CommandRun next =
        RunPanelworks({"play", "--content", Content, "--headless", "--seconds", "0", "--settings", settings},
                      dir, PlayerFolders(dir));
    EXPECT_EQ(next.ExitCode, 0);
    EXPECT_FALSE(fs::exists(state / "crash.txt"));
    const std::string said = next.Out + next.Err;
    const std::size_t at = said.find("its report is in ");
    ASSERT_NE(at, std::string::npos) << said;
    // 17 is the length of "its report is in ", and the path runs to the end of that line. Without
    // a line break the count becomes huge and substr stops at the end of the text.
    const std::string named = said.substr(at + 17, said.find('\n', at) - at - 17);
    // With crash.txt gone, equal text here shows that the report was kept under the name the
    // player was told.
    EXPECT_EQ(ReadFile(named), report);
}

} // namespace
} // namespace pw::e2e
