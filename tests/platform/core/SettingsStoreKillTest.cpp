// A process saving the store is killed at random moments; the file it leaves is always whole.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace pw {
namespace {

// Saves generation after generation: every key of one save holds the same generation.
[[noreturn]] void SaveForEver(const std::string& path, int from) {
    SettingsStore store(path);
    for (int generation = from;; ++generation) {
        store.SetInt("chapterProgress", generation);
        store.SetInt("currentChapterProgress", generation);
        store.SetFloat("VolumeLevel", static_cast<float>(generation % 100) / 100.0f);
        store.SetString("Language", "generation " + std::to_string(generation));
        store.Save();
    }
}

TEST(SettingsStoreKill, AKilledSaveLeavesTheOldOrTheNewValuesOfEveryKeyNeverAMix) {
    constexpr int kills = 1000;
    std::string dir = test::MakeTempDir();
    std::string path = dir + "/settings.json";
    {
        SettingsStore first(path);
        first.SetInt("chapterProgress", 0);
        first.SetInt("currentChapterProgress", 0);
        first.SetFloat("VolumeLevel", 0.0f);
        first.SetString("Language", "generation 0");
        ASSERT_TRUE(first.Save());
    }
    std::mt19937 random(26);
    std::uniform_int_distribution<int> wait(0, 5000); // microseconds
    int last = 0;
    int advanced = 0;
    for (int k = 0; k < kills; ++k) {
        // Every tenth child lives long enough for a few whole saves, however slow the disk is
        // today, so the run always sees progress; the others die at a random moment of theirs.
        auto lifetime = std::chrono::microseconds(k % 10 == 9 ? 20000 : wait(random));
        ASSERT_TRUE(test::RunChildAndKill([&] { SaveForEver(path, last + 1); }, lifetime));

        test::LogCapture log;
        SettingsStore after(path);
        ASSERT_EQ(log.Count(LogLevel::Warning), 0) << "kill " << k << ": " << test::ReadFile(path);
        int generation = after.GetInt("chapterProgress", -1);
        ASSERT_GE(generation, last) << "kill " << k;
        ASSERT_EQ(after.GetInt("currentChapterProgress", -1), generation) << "kill " << k;
        ASSERT_FLOAT_EQ(after.GetFloat("VolumeLevel", -1.0f), static_cast<float>(generation % 100) / 100.0f);
        ASSERT_EQ(after.GetString("Language"), "generation " + std::to_string(generation)) << "kill " << k;
        // The temporary file of a killed save is cleared away when the store opens.
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            files += e.path().filename() != "settings.json" ? 1 : 0;
        }
        ASSERT_EQ(files, 0) << "kill " << k;
        advanced += generation > last ? 1 : 0;
        last = generation;
    }
    // Kills landed after saves that went through, so the test saw real progress.
    EXPECT_GE(advanced, kills / 20);
    RecordProperty("kills", kills);
    RecordProperty("savesSeen", last);
}

} // namespace
} // namespace pw
