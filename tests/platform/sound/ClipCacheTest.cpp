#include "SoundTestKit.h"

#include "platform/sound/ClipCache.h"
#include "platform/sound/GeneratedClip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pw {
namespace {

namespace fs = std::filesystem;

// A recipe no other test makes, so the process-wide cache holds nothing of it yet.
std::string Recipe(const std::string& name, float frequency) {
    return R"({"type": "GeneratedClip", "Name": ")" + name +
           R"(", "Parts": [{"Kind": "Chirp", "Frequency": )" + std::to_string(frequency) +
           R"(, "EndFrequency": 200, "Duration": 0.25}, {"Kind": "Noise", "Duration": 0.1, "Seed": 7}]})";
}

// A world whose generated sounds are kept in cacheDir (empty: memory only), with one clip file.
struct ClipWorld {
    ClipWorld(const std::string& cacheDir, const std::string& recipe) : t(Options(cacheDir)) {
        test::WriteFile(t.TheWorld.Assets().FullPath("sounds/clip.json"), recipe);
    }
    static WorldOptions Options(const std::string& cacheDir) {
        WorldOptions options = test::TestWorld::DefaultOptions();
        options.ClipCacheDir = cacheDir;
        return options;
    }
    std::shared_ptr<AudioClip> Load() { return t.TheWorld.Assets().Load<AudioClip>("sounds/clip.json"); }
    test::TestWorld t;
};

std::vector<fs::path> FilesIn(const std::string& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        files.push_back(entry.path());
    }
    return files;
}

TEST(ClipCache, AClipIsMadeWhenFirstAskedForAndOnceForEveryClipOfTheSameRecipe) {
    int before = GeneratedClip::SynthesisedCount();
    ClipWorld first("", Recipe("sfx_a", 901.0f));
    std::shared_ptr<AudioClip> a = first.Load();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GeneratedClip::SynthesisedCount(), before); // loaded, not yet asked for
    EXPECT_EQ(a->Frames(), 12000);
    EXPECT_EQ(GeneratedClip::SynthesisedCount(), before + 1);

    // The same recipe under another name, in another world: the samples are shared.
    ClipWorld second("", Recipe("sfx_b", 901.0f));
    std::shared_ptr<AudioClip> b = second.Load();
    EXPECT_EQ(b->Name(), "sfx_b");
    EXPECT_EQ(b->Samples(), a->Samples());
    EXPECT_EQ(GeneratedClip::SynthesisedCount(), before + 1);

    // A recipe that differs in one value is made again.
    ClipWorld third("", Recipe("sfx_a", 902.0f));
    std::shared_ptr<AudioClip> c = third.Load();
    EXPECT_NE(c->Samples(), a->Samples());
    EXPECT_EQ(GeneratedClip::SynthesisedCount(), before + 2);
}

TEST(ClipCache, ALaterRunReadsTheSamplesFromDiskAndADamagedFileIsMadeAgain) {
    std::string dir = test::MakeTempDir() + "/sounds";
    const std::string recipe = Recipe("sfx_disk", 903.0f);
    std::vector<float> made;
    int synthesised = GeneratedClip::SynthesisedCount();
    {
        ClipWorld run(dir, recipe);
        made = run.Load()->Samples();
    }
    EXPECT_EQ(GeneratedClip::SynthesisedCount(), synthesised + 1);
    std::vector<fs::path> files = FilesIn(dir);
    ASSERT_EQ(files.size(), 1u); // no temporary file left behind
    EXPECT_EQ(files[0].extension(), ".clip");

    // Nothing holds the samples any more: the next run finds them on disk.
    int reads = ClipCache::DiskReads();
    {
        ClipWorld run(dir, recipe);
        EXPECT_EQ(run.Load()->Samples(), made);
    }
    EXPECT_EQ(ClipCache::DiskReads(), reads + 1);
    EXPECT_EQ(GeneratedClip::SynthesisedCount(), synthesised + 1);

    // Damaged files are misses: the clip is made again, sounds the same and is kept anew.
    struct Damage {
        const char* Name;
        void (*Apply)(const fs::path&);
    };
    const Damage damages[] = {
        {"a sample changed",
         [](const fs::path& file) {
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(100);
             f.put('\x5a');
         }},
        {"cut short", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 2); }},
        {"header only", [](const fs::path& file) { fs::resize_file(file, 16); }},
        {"empty", [](const fs::path& file) { fs::resize_file(file, 0); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.Name);
        damage.Apply(files[0]);
        int before = GeneratedClip::SynthesisedCount();
        {
            ClipWorld run(dir, recipe);
            EXPECT_EQ(run.Load()->Samples(), made);
            EXPECT_EQ(run.t.Log.Count(LogLevel::Error), 0);
        }
        EXPECT_EQ(GeneratedClip::SynthesisedCount(), before + 1);
        reads = ClipCache::DiskReads();
        {
            ClipWorld run(dir, recipe);
            EXPECT_EQ(run.Load()->Samples(), made);
        }
        EXPECT_EQ(ClipCache::DiskReads(), reads + 1); // written again, whole
    }
}

TEST(ClipCache, AFolderThatCannotBeWrittenLeavesTheClipMadeInMemory) {
    std::string blocked = test::MakeTempDir() + "/file";
    test::WriteFile(blocked, "not a folder");
    ClipWorld run(blocked + "/sounds", Recipe("sfx_blocked", 904.0f));
    std::shared_ptr<AudioClip> clip = run.Load();
    EXPECT_EQ(clip->Frames(), 12000);
    EXPECT_EQ(run.t.Log.Count(LogLevel::Error), 0);
}

} // namespace
} // namespace pw
