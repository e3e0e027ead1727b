#include "support/TestWorld.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace pw {
namespace {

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

TEST(SettingsStore, FailedWriteKeepsTheOldFile) {
    test::LogCapture log;
    std::string dir = test::MakeTempDir();
    std::string path = dir + "/settings.json";
    SettingsStore store(path);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    std::string before = test::ReadFile(path);
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directories(path + ".tmp");
    store.SetInt("a", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(test::ReadFile(path), before);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "Could not save the settings store"));
    EXPECT_EQ(SettingsStore(path).GetInt("a"), 1);
}

TEST(SettingsStore, CorruptFileIsSetAsideAndTheGameStartsWithDefaults) {
    test::LogCapture log;
    std::string path = test::MakeTempDir() + "/settings.json";
    test::WriteFile(path, "{\"chapterProgress\": {\"type\": \"int\", \"val");
    SettingsStore store(path);
    EXPECT_FALSE(store.HasKey("chapterProgress"));
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "is corrupt"));
    store.SetInt("chapterProgress", 1);
    EXPECT_TRUE(store.Save());
}

TEST(SettingsStore, ChangesReachDiskAtTheEndOfTheFrame) {
    WorldOptions o = test::TestWorld::DefaultOptions();
    o.SettingsFile = test::MakeTempDir() + "/s.json";
    test::TestWorld t(o);
    t.TheWorld.Settings().SetInt("k", 5);
    t.Step();
    EXPECT_EQ(SettingsStore(o.SettingsFile).GetInt("k"), 5);
}

} // namespace
} // namespace pw
