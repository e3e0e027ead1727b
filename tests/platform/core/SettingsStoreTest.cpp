#include "support/TestWorld.h"

#include "platform/core/StoreFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

namespace pw {
namespace {

// The second store is opened after the first has gone out of scope, so its values can come only
// from the file. A key that was not saved gives the caller's default.
TEST(SettingsStore, ValuesSurviveARestart) {
    std::string path = test::MakeTempDir() + "/settings.json";
    {
        SettingsStore store(path);
        store.SetInt("chapterProgress", 3);
        store.SetFloat("VolumeLevel", 0.25f);
        store.SetString("Language", "French");
        ASSERT_TRUE(store.Save());
    }
    SettingsStore again(path);
    EXPECT_EQ(again.GetInt("chapterProgress"), 3);
    EXPECT_FLOAT_EQ(again.GetFloat("VolumeLevel"), 0.25f);
    EXPECT_EQ(again.GetString("Language"), "French");
    EXPECT_FALSE(again.HasKey("Resolution"));
    EXPECT_EQ(again.GetInt("Resolution", 7), 7);
    again.DeleteKey("Language");
    EXPECT_FALSE(again.HasKey("Language"));
}

// The system's file operations, but the operation numbered FailAt (counting from 1 over every
// call) fails, or every one from it on when Forever is set.
struct FailingFiles : StoreFileSystem {
    // Zero means that nothing fails. The count goes on across saves, so a test picks a later
    // operation by adding to the current number of calls.
    int FailAt = 0;
    bool Forever = false;
    int Calls = 0;
    int Creates = 0;
    std::vector<std::string> Created;
    bool Fails() {
        ++Calls;
        // With FailAt at 3, only the third call fails and a retry can work; with Forever set, the
        // fourth and later calls fail as well.
        return FailAt > 0 && (Calls == FailAt || (Forever && Calls > FailAt));
    }
    int Create(const std::string& path) override {
        // Attempts are counted and named even when they fail, so the number of creates shows how
        // often a save was really tried.
        ++Creates;
        Created.push_back(path);
        return Fails() ? -1 : StoreFileSystem::Create(path);
    }
    bool Write(int file, const char* data, std::size_t size) override {
        // A planned failure skips the real operation altogether, so no data reaches the file in
        // that step.
        return !Fails() && StoreFileSystem::Write(file, data, size);
    }
    bool Sync(int file) override { return !Fails() && StoreFileSystem::Sync(file); }
    bool Close(int file) override {
        // The count is taken first and the real close runs regardless. Testing for failure first
        // in the return line would skip the close and leave the file open.
        bool fail = Fails();
        return StoreFileSystem::Close(file) && !fail; // the file is closed either way
    }
    bool Rename(const std::string& from, const std::string& to) override {
        return !Fails() && StoreFileSystem::Rename(from, to);
    }
    bool SyncFolder(const std::string& folder) override {
        return !Fails() && StoreFileSystem::SyncFolder(folder);
    }
};

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

// Every step of a save failing in turn: create, write, flush, close, rename, flush the folder.
TEST(SettingsStore, AFailureAtAnyStepOfASaveKeepsAWholeFileIsReportedOnceAndTheNextSaveWorks) {
    for (int step = 1; step <= 6; ++step) {
        test::LogCapture log;
        std::string dir = test::MakeTempDir();
        std::string path = dir + "/settings.json";
        auto files = std::make_shared<FailingFiles>();
        SettingsStore store(path, files);
        store.SetInt("chapterProgress", 1);
        store.SetString("Language", "English");
        ASSERT_TRUE(store.Save());
        std::string before = test::ReadFile(path);

        // Counts from the calls made so far, so the first save does not matter: if it used six
        // calls, step 3 makes call 9 fail, the flush of the second save. Only that one call fails,
        // which lets the retry further down succeed.
        files->FailAt = files->Calls + step;
        store.SetInt("chapterProgress", 2);
        store.SetString("Language", "French");
        EXPECT_FALSE(store.Save()) << "step " << step;
        EXPECT_TRUE(store.SaveFailing());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "step " << step;
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "Could not save the settings store to " + path));
        // Opened without the failing file system, so reading back neither fails nor shifts the
        // count.
        SettingsStore onDisk(path);
        if (step < 6) {
            EXPECT_EQ(test::ReadFile(path), before) << "step " << step;
        } else {
            // The rename happened; only its durability is in doubt. The file is whole and new.
            EXPECT_EQ(onDisk.GetString("Language"), "French");
        }
        // The two keys changed together, so they must agree: French goes with 2 and English with
        // 1. Any other pair would mean a mixed file.
        EXPECT_EQ(onDisk.GetInt("chapterProgress"), onDisk.GetString("Language") == "French" ? 2 : 1);
        // A failed save must also remove its temporary file, leaving the settings file alone in
        // the folder.
        EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"settings.json"}) << "step " << step;

        // No value is set again before this call; the changes from the failed save are still held
        // in memory and must be written now.
        EXPECT_TRUE(store.Save()) << "step " << step;
        EXPECT_FALSE(store.SaveFailing());
        EXPECT_EQ(SettingsStore(path).GetInt("chapterProgress"), 2);
        EXPECT_TRUE(log.Has(LogLevel::Log, "Settings store saved to " + path + " again"));
    }
}

TEST(SettingsStore, AFailingDiskIsTriedAgainAfterABackOffOrAtTheNextChange) {
    test::LogCapture log;
    std::string path = test::MakeTempDir() + "/settings.json";
    auto files = std::make_shared<FailingFiles>();
    SettingsStore store(path, files);
    files->FailAt = 1;
    files->Forever = true;
    store.SetInt("a", 1);
    EXPECT_FALSE(store.SaveIfChanged());
    EXPECT_EQ(files->Creates, 1);
    // The back-off is counted in calls to SaveIfChanged, not in time. After a failed try,
    // FirstBackoff calls return without touching the disk, and the call after them tries again.
    for (int i = 0; i < SettingsStore::FirstBackoff; ++i) {
        EXPECT_FALSE(store.SaveIfChanged());
    }
    EXPECT_EQ(files->Creates, 1); // waited out the first back-off
    EXPECT_FALSE(store.SaveIfChanged());
    EXPECT_EQ(files->Creates, 2);
    // Stays exactly within the doubled wait; one more call would make a third try and break the
    // count below.
    for (int i = 0; i < 2 * SettingsStore::FirstBackoff; ++i) {
        store.SaveIfChanged();
    }
    EXPECT_EQ(files->Creates, 2); // the back-off doubled
    store.SetInt("a", 2);         // a change is tried at once
    EXPECT_FALSE(store.SaveIfChanged());
    EXPECT_EQ(files->Creates, 3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1); // one warning for the whole run of failures

    files->FailAt = 0; // the disk has room again
    // The bound is one call more than four times the first back-off, room enough for a wait that
    // has doubled once more. The loop ends as soon as a save goes through, and the check after it
    // fails if none did.
    for (int i = 0; i <= 4 * SettingsStore::FirstBackoff && store.IsDirty(); ++i) {
        store.SaveIfChanged();
    }
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(SettingsStore(path).GetInt("a"), 2);
}

TEST(SettingsStore, EverySaveWritesATemporaryFileOfItsOwnName) {
    std::string path = test::MakeTempDir() + "/settings.json";
    auto files = std::make_shared<FailingFiles>();
    SettingsStore first(path, files);
    // Both stores share one recorder, so the names they create end up in a single list.
    SettingsStore second(path, files);
    first.SetInt("a", 1);
    second.SetInt("b", 1);
    ASSERT_TRUE(first.Save());
    ASSERT_TRUE(second.Save());
    // Saved again with nothing changed, to show that an explicit save writes anyway and that one
    // store does not use its earlier temporary name again.
    ASSERT_TRUE(first.Save());
    ASSERT_EQ(files->Created.size(), 3u);
    std::set<std::string> names(files->Created.begin(), files->Created.end());
    // A set drops duplicates, so three entries mean three different names. Two stores saving to
    // the same path therefore do not write into each other's temporary file.
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(names.count(path + ".tmp"), 0u);
}

TEST(SettingsStore, CorruptFileIsSetAsideAndTheGameStartsWithDefaults) {
    test::LogCapture log;
    std::string path = test::MakeTempDir() + "/settings.json";
    // Text cut off in the middle of an entry, so it does not parse as JSON at all. In that case no
    // key can be kept and the whole file is moved away.
    test::WriteFile(path, "{\"chapterProgress\": {\"type\": \"int\", \"val");
    SettingsStore store(path);
    EXPECT_FALSE(store.HasKey("chapterProgress"));
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "is corrupt"));
    store.SetInt("chapterProgress", 1);
    EXPECT_TRUE(store.Save());
}

TEST(SettingsStore, ASecondCorruptFileDoesNotOverwriteTheFirstBackup) {
    test::LogCapture log;
    std::string path = test::MakeTempDir() + "/settings.json";
    test::WriteFile(path, "garbage one");
    { SettingsStore store(path); }
    // Opening the store is what moves the damaged file, so the first one is already gone from this
    // path and the second needs a backup name of its own.
    test::WriteFile(path, "garbage two");
    { SettingsStore store(path); }
    EXPECT_EQ(test::ReadFile(path + ".corrupt"), "garbage one");
    EXPECT_EQ(test::ReadFile(path + ".corrupt.1"), "garbage two");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Settings store " + path + " is corrupt; moved it to " + path +
                                               ".corrupt.1 and started with defaults"));
}

TEST(SettingsStore, ACorruptFileThatCannotBeMovedIsNotReportedAsMoved) {
    test::LogCapture log;
    std::string path = test::MakeTempDir() + "/settings.json";
    test::WriteFile(path, "{\"a\": ");
    auto files = std::make_shared<FailingFiles>();
    files->FailAt = 1; // the rename
    // The damaged file is dealt with during construction, so the failure has to be set up before
    // this line. With the move refused, the store still opens, and the log must say that the old
    // file stays until the next save.
    SettingsStore store(path, files);
    EXPECT_FALSE(log.HasContaining(LogLevel::Warning, "moved it to"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Settings store " + path +
                                               " is corrupt and could not be moved aside; started with "
                                               "defaults, and the next save replaces it"));
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
}

// One bad entry costs only its own key; the file as it was is kept beside the store.
TEST(SettingsStore, AnEntryOfTheWrongTypeOrOutOfRangeIsDroppedAndTheOtherKeysStay) {
    const char* good = R"("chapterProgress": {"type": "int", "value": 4})";
    // The numbers lie just past or far past what the types hold. 4294967296 is 2^32 and would
    // become 0 if cut to 32 bits, -2147483649 is one below the smallest int, and 1e300 is far
    // above the largest float. The other cases have a wrong type, a missing value or a shape that
    // is not an entry.
    const std::pair<const char*, const char*> cases[] = {
        {"huge float", R"({"type": "float", "value": 1e300})"},
        {"huge int", R"({"type": "int", "value": 100000000000000000000})"},
        {"int beyond int", R"({"type": "int", "value": 4294967296})"},
        {"negative beyond int", R"({"type": "int", "value": -2147483649})"},
        {"null", R"({"type": "float", "value": null})"},
        {"wrong type", R"({"type": "int", "value": "five"})"},
        {"type not text", R"({"type": 5, "value": 5})"},
        {"no value", R"({"type": "int"})"},
        {"not an entry", R"([1, 2])"},
    };
    for (const auto& [what, bad] : cases) {
        test::LogCapture log;
        std::string path = test::MakeTempDir() + "/settings.json";
        // The good entry comes first and the bad one second in a file that is valid JSON as a
        // whole, so only the entry itself can be at fault.
        std::string text = std::string("{") + good + R"(, "VolumeLevel": )" + bad + "}";
        test::WriteFile(path, text);
        SettingsStore store(path);
        EXPECT_EQ(store.GetInt("chapterProgress"), 4) << what;
        EXPECT_FALSE(store.HasKey("VolumeLevel")) << what;
        EXPECT_TRUE(log.Has(LogLevel::Warning, "Settings store " + path +
                                                   ": key \"VolumeLevel\" is not an int, float or string in "
                                                   "range; it is dropped"))
            << what;
        // The backup must match the original text exactly, dropped entry included, so that the
        // lost value can still be recovered by hand.
        EXPECT_EQ(test::ReadFile(path + ".corrupt"), text) << what;
    }
}

TEST(SettingsStore, AFloatThatIsNotFiniteIsRefusedAndNeverWrittenAsNull) {
    test::LogCapture log;
    std::string path = test::MakeTempDir() + "/settings.json";
    SettingsStore store(path);
    store.SetFloat("VolumeLevel", 0.5f);
    // JSON has no form for NaN or infinity, so such a value is turned away when it is set. The
    // call returns false, logs a warning and leaves the earlier 0.5 in place.
    EXPECT_FALSE(store.SetFloat("VolumeLevel", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(store.SetFloat("VolumeLevel", std::numeric_limits<float>::infinity()));
    EXPECT_FLOAT_EQ(store.GetFloat("VolumeLevel"), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    store.SetInt("chapterProgress", 3);
    ASSERT_TRUE(store.Save());
    // Looks at the raw text, because reading through a store would hide a null: an entry like that
    // is dropped on load.
    EXPECT_EQ(test::ReadFile(path).find("null"), std::string::npos);
    SettingsStore again(path);
    EXPECT_FLOAT_EQ(again.GetFloat("VolumeLevel"), 0.5f);
    EXPECT_EQ(again.GetInt("chapterProgress"), 3);
}

TEST(SettingsStore, ChangesReachDiskAtTheEndOfTheFrame) {
    WorldOptions o = test::TestWorld::DefaultOptions();
    o.SettingsFile = test::MakeTempDir() + "/s.json";
    test::TestWorld t(o);
    t.TheWorld.Settings().SetInt("k", 5);
    // Save is not called here; finishing one frame is enough to write the change. The fresh store
    // on the next line reads the file, not the world's memory.
    t.Step();
    EXPECT_EQ(SettingsStore(o.SettingsFile).GetInt("k"), 5);
}

} // namespace
} // namespace pw
