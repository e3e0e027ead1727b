// What the store does with a file it cannot read at start: only a missing file is a first run.
#include "support/TestWorld.h"

#include "platform/core/StoreFileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pw {
namespace {

namespace fs = std::filesystem;

const char* kProgress = R"({"chapterProgress": {"type": "int", "value": 6}})";

// The names in a folder other than the one given, so a test sees anything set aside or left.
std::vector<std::string> Others(const std::string& dir, const std::string& except) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename() != except) {
            names.push_back(e.path().filename().string());
        }
    }
    return names;
}

// Checks what every unreadable store must do: one warning naming the path and the reason, the
// game going on with defaults that it can change in memory, and no save touching the path.
void ExpectKeptAndReported(const std::string& path, std::shared_ptr<StoreFileSystem> files,
                           const std::string& reason) {
    test::LogCapture log;
    SettingsStore store(path, std::move(files));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << path;
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "Settings store " + path + " " + reason))
        << (log.Lines.empty() ? std::string() : log.Lines.front().second);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning,
                                  "playing with defaults, and nothing is written to it in this run"));
    EXPECT_TRUE(store.KeepsFile());
    EXPECT_FALSE(store.HasKey("chapterProgress"));
    // The settings screen still works for the session.
    store.SetInt("chapterProgress", 0);
    store.SetFloat("VolumeLevel", 0.5f);
    EXPECT_EQ(store.GetInt("chapterProgress", -1), 0);
    EXPECT_FLOAT_EQ(store.GetFloat("VolumeLevel"), 0.5f);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.SaveIfChanged());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "said once, at start";
}

// Reads that fail the way a file of another owner, a bad disk or a file gone mid-read would.
struct FailingReads : StoreFileSystem {
    int OpenError = 0; // errno of OpenToRead, or 0
    int ReadError = 0; // errno of Read, or 0
    int OpenToRead(const std::string& path) override {
        if (OpenError != 0) {
            errno = OpenError;
            return -1;
        }
        return StoreFileSystem::OpenToRead(path);
    }
    long Read(int file, char* data, std::size_t size) override {
        if (ReadError != 0) {
            errno = ReadError;
            return -1;
        }
        return StoreFileSystem::Read(file, data, size);
    }
};

TEST(SettingsStoreRead, AFileThatCannotBeReadIsReportedAndNeverWrittenOver) {
    struct Case {
        int OpenError;
        int ReadError;
        const char* Reason;
    };
    const Case cases[] = {{EACCES, 0, "could not be read (Permission denied)"},
                          {EIO, 0, "could not be read (Input/output error)"},
                          {0, EIO, "could not be read (Input/output error)"}};
    for (const Case& c : cases) {
        std::string dir = test::MakeTempDir();
        std::string path = dir + "/settings.json";
        test::WriteFile(path, kProgress);
        auto files = std::make_shared<FailingReads>();
        files->OpenError = c.OpenError;
        files->ReadError = c.ReadError;
        ExpectKeptAndReported(path, files, c.Reason);
        EXPECT_EQ(test::ReadFile(path), kProgress) << "the player's progress is still there";
        EXPECT_EQ(Others(dir, "settings.json"), std::vector<std::string>{}) << c.Reason;
        EXPECT_EQ(SettingsStore(path).GetInt("chapterProgress"), 6);
    }
}

// Another owner's file of mode 600, read by a player who is not root (as root, by a child that
// gives its rights away first: root reads every file).
TEST(SettingsStoreRead, AnotherOwnersFileWithoutReadPermissionIsKept) {
    std::string dir = test::MakeTempDir();
    fs::permissions(dir, fs::perms::all);
    std::string path = dir + "/settings.json";
    test::WriteFile(path, kProgress);
    fs::permissions(path, fs::perms::none);
    if (::geteuid() != 0) {
        ExpectKeptAndReported(path, nullptr, "could not be read (Permission denied)");
    } else {
        pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(2);
            }
            test::LogCapture log;
            SettingsStore store(path);
            store.SetInt("chapterProgress", 0);
            bool kept = store.KeepsFile() && !store.Save() && log.Count(LogLevel::Warning) == 1 &&
                        log.HasContaining(LogLevel::Warning, "Settings store " + path +
                                                                 " could not be read (Permission denied)");
            ::_exit(kept ? 0 : 1);
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 2) {
            GTEST_SKIP() << "no user to give the rights to";
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << "not reported, or written over";
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(test::ReadFile(path), kProgress);
}

TEST(SettingsStoreRead, AFolderAFifoOrADeviceIsRefusedAndLeftAsItIs) {
    std::string dir = test::MakeTempDir();
    // A folder with something in it: it must never be renamed, contents and all.
    std::string folder = dir + "/folder";
    fs::create_directories(folder + "/inside");
    test::WriteFile(folder + "/inside/keep.txt", "keep");
    ExpectKeptAndReported(folder, nullptr, "is a folder, not a settings file");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(test::ReadFile(folder + "/inside/keep.txt"), "keep");

    // Nobody writes into this FIFO: reading it blocking would hang the start.
    std::string fifo = dir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ExpectKeptAndReported(fifo, nullptr, "is a FIFO, not a settings file");
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A device like /dev/zero, which never ends: reading it whole ran out of memory.
    std::string device = dir + "/zero";
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0) {
        ExpectKeptAndReported(device, nullptr, "is a device, not a settings file");
        EXPECT_TRUE(fs::is_character_file(device));
    } else {
        // No right to make a device here: the system's own, read only (no save is tried on it).
        test::LogCapture log;
        SettingsStore store("/dev/zero");
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning,
                                      "Settings store /dev/zero is a device, not a settings file"));
        EXPECT_TRUE(store.KeepsFile());
    }
    std::vector<std::string> left = Others(dir, "");
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected{"fifo", "folder"};
    if (fs::exists(device)) {
        expected.push_back("zero");
    }
    EXPECT_EQ(left, expected) << "nothing set aside, nothing written beside";
}

TEST(SettingsStoreRead, AFileOverTheSizeBoundIsKeptAndOneWithinItIsRead) {
    std::string dir = test::MakeTempDir();
    std::string path = dir + "/settings.json";
    // A store padded with spaces to exactly the bound is still a store.
    std::string within = kProgress;
    within.insert(1, SettingsStore::MaxFileBytes - within.size(), ' ');
    ASSERT_EQ(within.size(), SettingsStore::MaxFileBytes);
    test::WriteFile(path, within);
    {
        test::LogCapture log;
        SettingsStore store(path);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        EXPECT_EQ(store.GetInt("chapterProgress"), 6);
    }
    std::string over = within;
    over.insert(1, " ");
    test::WriteFile(path, over);
    ExpectKeptAndReported(path, nullptr, "is too large for a settings store (more than 1048576 bytes)");
    EXPECT_EQ(fs::file_size(path), SettingsStore::MaxFileBytes + 1);
    EXPECT_EQ(Others(dir, "settings.json"), std::vector<std::string>{});
}

TEST(SettingsStoreRead, OnlyAMissingFileIsAFirstRun) {
    std::string dir = test::MakeTempDir();
    test::LogCapture log;
    {
        SettingsStore store(dir + "/settings.json");
        EXPECT_FALSE(store.KeepsFile());
        store.SetInt("chapterProgress", 1);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // A path through a file, not a folder, is no first run either.
    ExpectKeptAndReported(dir + "/settings.json/inner.json", nullptr, "could not be read (Not a directory)");
    EXPECT_EQ(SettingsStore(dir + "/settings.json").GetInt("chapterProgress"), 1);
}

} // namespace
} // namespace pw
