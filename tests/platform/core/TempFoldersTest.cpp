// The tests' temporary folders go away when the process that made them ends: runs of the whole
// suite once filled the disk with them. Tests fork, so a child that ends must leave its parent's
// folders alone.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace pw {
namespace {

namespace fs = std::filesystem;

struct ChildRun {
    std::string Said; // what the child wrote before it ended
    int ExitCode = -1;
};

// Runs work in a forked child, which then ends as a test program does (std::exit: the static
// destructors run).
ChildRun InChildThatExits(std::string (*work)()) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return {};
    }
    std::fflush(nullptr); // nothing buffered is written twice
    pid_t child = ::fork();
    if (child < 0) {
        return {};
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string said = work();
        [[maybe_unused]] ssize_t n = ::write(pipeFds[1], said.data(), said.size());
        ::close(pipeFds[1]);
        std::exit(0);
    }
    ::close(pipeFds[1]);
    ChildRun run;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        run.Said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(TempFolders, AFolderAndAllInItAreGoneWhenTheProcessThatMadeItEnds) {
    ChildRun run = InChildThatExits([] {
        std::string dir = test::MakeTempDir();
        test::WriteFile(dir + "/saves/slot1/settings.json", "{}");
        return fs::exists(dir + "/saves/slot1/settings.json") ? dir : std::string();
    });
    ASSERT_EQ(0, run.ExitCode);
    ASSERT_FALSE(run.Said.empty()) << "the child could not make its folder";
    EXPECT_FALSE(fs::exists(run.Said)) << run.Said;
}

TEST(TempFolders, AFolderMadeElsewhereAndGivenToRemoveAtExitGoesToo) {
    ChildRun run = InChildThatExits([] {
        fs::path dir = fs::temp_directory_path() / ("pw_cmd_given_" + std::to_string(::getpid()));
        fs::create_directories(dir / "shots");
        test::WriteFile((dir / "shots" / "menu.png").string(), "png");
        test::RemoveAtExit(dir.string());
        return dir.string();
    });
    ASSERT_EQ(0, run.ExitCode);
    ASSERT_FALSE(run.Said.empty());
    EXPECT_FALSE(fs::exists(run.Said)) << run.Said;
}

TEST(TempFolders, AForkedChildThatExitsLeavesItsParentsFoldersInPlace) {
    std::string mine = test::MakeTempDir();
    test::WriteFile(mine + "/kept.txt", "still here");
    ChildRun run = InChildThatExits([] {
        // The child makes one of its own as well: that one goes, the parent's stays.
        return test::MakeTempDir();
    });
    ASSERT_EQ(0, run.ExitCode);
    EXPECT_EQ("still here", test::ReadFile(mine + "/kept.txt"));
    ASSERT_FALSE(run.Said.empty());
    EXPECT_NE(mine, run.Said);
    EXPECT_FALSE(fs::exists(run.Said)) << run.Said;
}

} // namespace
} // namespace pw
