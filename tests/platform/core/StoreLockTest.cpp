// Two games on one settings file: the second is refused while the first runs, and a game that
// dies lets go of the store.
#include "platform/core/StoreLock.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace pw {
namespace {

namespace fs = std::filesystem;

// A child process that claims the store, says through a pipe whether it has it, and then waits
// to be killed (one that was refused ends at once, and is reaped here). -1 when refused.
pid_t HoldInChild(const std::string& store) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return -1;
    }
    pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        StoreLock lock(store);
        char outcome = lock.Result() == StoreLock::Outcome::Held ? 'y' : 'n';
        ssize_t n = ::write(ready[1], &outcome, 1);
        (void)n;
        if (outcome != 'y') {
            ::_exit(0);
        }
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char outcome = 0;
    ssize_t n = ::read(ready[0], &outcome, 1);
    ::close(ready[0]);
    if (n == 1 && outcome == 'y') {
        return child;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return -1;
}

TEST(StoreLock, ASecondProcessIsRefusedUntilTheFirstDies) {
    std::string store = test::MakeTempDir() + "/profile/settings.json";
    pid_t first = HoldInChild(store);
    ASSERT_GT(first, 0);
    {
        StoreLock second(store);
        EXPECT_EQ(second.Result(), StoreLock::Outcome::HeldElsewhere);
        EXPECT_EQ(second.Holder(), static_cast<long>(first));
    }
    // Killed, not closed: the system lets go of the lock all the same.
    ::kill(first, SIGKILL);
    int status = 0;
    ::waitpid(first, &status, 0);
    StoreLock third(store);
    EXPECT_EQ(third.Result(), StoreLock::Outcome::Held);
    // While this process holds it, a child is refused in turn.
    EXPECT_EQ(HoldInChild(store), -1);
}

TEST(StoreLock, AClosedGameLetsGoAndAnotherFileIsNotHeld) {
    std::string dir = test::MakeTempDir();
    {
        StoreLock first(dir + "/settings.json");
        ASSERT_EQ(first.Result(), StoreLock::Outcome::Held);
        StoreLock other(dir + "/other.json");
        EXPECT_EQ(other.Result(), StoreLock::Outcome::Held);
    }
    StoreLock again(dir + "/settings.json");
    EXPECT_EQ(again.Result(), StoreLock::Outcome::Held);
}

TEST(StoreLock, APathThatIsNoFileMakesNoLockBesideIt) {
    std::string dir = test::MakeTempDir();
    fs::create_directories(dir + "/folder");
    StoreLock lock(dir + "/folder");
    EXPECT_EQ(lock.Result(), StoreLock::Outcome::NotNeeded);
    EXPECT_FALSE(fs::exists(dir + "/folder.lock"));
}

} // namespace
} // namespace pw
