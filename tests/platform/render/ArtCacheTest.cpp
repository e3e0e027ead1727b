/*
 * Checks a disk cache of pictures: what counts as a miss, how damaged entries are reported and
 * replaced, and how the folder is tidied and held to a size. Some tests call the cache directly
 * with small textures and files altered by hand. The others load shape sprites in two worlds, one
 * after the other, that share a content and a cache folder. What passes between those worlds is
 * the folder on disk, so the first must be gone before the second starts. The expected pixels are
 * copied out beforehand because they have to outlive the first world.
 */
#include "platform/render/ArtCache.h"
#include "platform/render/ShapeSprite.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace pw;

namespace {

// One pixel differs from the fill in colour and alpha, so a picture read back with pixels or
// channels moved doesn't compare equal. The width must be at least 2 for that pixel to exist.
std::shared_ptr<Texture> Picture(int w, int h, const Color& c) {
    auto t = Texture::Create(w, h);
    t->Fill(c);
    t->SetPixel(1, 0, Color(0, 0, 1, 0.5f));
    return t;
}

TEST(ArtCache, GivesBackWhatWasWrittenUnderItsKey) {
    ArtCache cache(test::MakeTempDir() + "/art");
    std::string key = ArtCache::KeyOf(R"({"Size": [4, 2]})");
    EXPECT_EQ(16u, key.size());
    EXPECT_NE(key, ArtCache::KeyOf(R"({"Size": [4, 3]})"));
    auto into = Texture::Create(4, 2);
    EXPECT_FALSE(cache.Read(key, *into)) << "nothing written yet";
    auto picture = Picture(4, 2, Color(1, 0, 0, 1));
    cache.Write(key, *picture);
    ASSERT_TRUE(cache.Read(key, *into));
    EXPECT_EQ(picture->Pixels(), into->Pixels());
    // 2 by 4 needs as many bytes as 4 by 2, so the byte count can't tell them apart; the entry's
    // own width and height have to be compared.
    auto other = Texture::Create(2, 4);
    EXPECT_FALSE(cache.Read(key, *other)) << "a picture of another size is a miss";
}

TEST(ArtCache, ADamagedFileIsAMiss) {
    std::string dir = test::MakeTempDir();
    ArtCache cache(dir);
    std::string key = ArtCache::KeyOf("x");
    cache.Write(key, *Picture(4, 2, Color::White()));
    // An entry has 24 bytes ahead of its pixels, so cutting the file to 20 leaves not even a whole
    // header to read.
    std::filesystem::resize_file(std::filesystem::path(dir) / (key + ".art"), 20);
    auto into = Texture::Create(4, 2);
    EXPECT_FALSE(cache.Read(key, *into));
    // This text is longer than a header, so the length alone doesn't rule it out and the content
    // has to be rejected.
    test::WriteFile(dir + "/" + key + ".art", "not a picture at all, but long enough to hold a header");
    EXPECT_FALSE(cache.Read(key, *into));
}

namespace fs = std::filesystem;

// A linear congruential generator fills the bytes, so the same seed gives the same picture on each
// run. Unsigned overflow wraps by definition. The top byte is used because the low bits of such a
// generator repeat after short periods.
std::shared_ptr<Texture> Noise(int w, int h, unsigned seed) {
    auto t = Texture::Create(w, h);
    for (std::size_t i = 0; i < t->Pixels().size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        t->Pixels()[i] = static_cast<std::uint8_t>(seed >> 24);
    }
    return t;
}

// Bytes flipped inside an entry, past its header, as a failing disk or a stray write would.
void Damage(const fs::path& file, std::size_t from, std::size_t count) {
    // Opening for both reading and writing keeps the existing content; opening for output alone
    // would truncate the file.
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    for (std::size_t i = 0; i < count; ++i) {
        io.seekg(static_cast<std::streamoff>(from + i));
        char c = 0;
        io.get(c);
        // Reading moved the shared file position on by one, so it has to be set back before
        // writing. A file stream also needs a seek between a read and a write.
        io.seekp(static_cast<std::streamoff>(from + i));
        // XOR with a non-zero value changes each byte whatever it held, and the file keeps its
        // length. Damaging the same range twice would restore it, so the entry must be written
        // anew in between.
        io.put(static_cast<char>(c ^ 0x5a));
    }
}

TEST(ArtCache, AnEntryWithFlippedBytesIsAMissReportedOnceAndReplacedByTheNextWrite) {
    std::string dir = test::MakeTempDir();
    ArtCache cache(dir);
    std::string key = ArtCache::KeyOf("damaged");
    auto picture = Noise(200, 100, 7);
    cache.Write(key, *picture);
    const fs::path file = fs::path(dir) / (key + ".art");
    // The pixels take 200 * 100 * 4 = 80000 bytes, so both ranges from 4000 on stay inside them. A
    // single changed byte has to be noticed just as a long run is.
    for (std::size_t flipped : {std::size_t{1}, std::size_t{20000}}) {
        // The log is new in each round while the cache lives through both. The count of 0 in the
        // second round therefore shows that the cache remembers having reported this entry, even
        // after a good write replaced it.
        test::LogCapture log;
        Damage(file, 4000, flipped);
        auto into = Texture::Create(200, 100);
        EXPECT_FALSE(cache.Read(key, *into)) << flipped << " bytes flipped are drawn as they are";
        EXPECT_FALSE(cache.Read(key, *into));
        if (flipped == 1) {
            EXPECT_EQ(log.Count(LogLevel::Warning), 1)
                << "one warning for the entry, however often it is read";
            EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "Art cache: " + file.string() +
                                                                 " is damaged (its checksum does not match"));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the entry was reported already";
        }
        cache.Write(key, *picture);
        ASSERT_TRUE(cache.Read(key, *into));
        EXPECT_EQ(into->Pixels(), picture->Pixels());
    }
}

TEST(ArtCache, ADamagedShapePictureIsDrawnAgainAndItsEntryReplaced) {
    std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "/art/face.json", R"({"type": "ShapeSprite", "Size": [160, 120], "Seed": 3,
        "Shapes": [{"Kind": "Face", "Center": [80, 60], "Radius": 50, "Fill": "#f6d5b8"}]})");
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.ContentDir = dir;
    options.ArtCacheDir = dir + "/cache";
    std::vector<std::uint8_t> drawn;
    {
        test::TestWorld w(options);
        drawn = w.TheWorld.Assets().Load<ShapeSprite>("art/face.json")->GetTexture()->Pixels();
    }
    fs::path entry;
    // The test doesn't know the key, so it finds the file by listing the folder. The first world
    // stored one picture, which makes the last path seen the right one.
    for (const auto& e : fs::directory_iterator(dir + "/cache")) {
        entry = e.path();
    }
    ASSERT_EQ(entry.extension(), ".art");
    // Skips the 24 header bytes and goes 30000 into the pixels. With 160 * 4 = 640 bytes to a row,
    // the 20000 bytes cover roughly rows 46 to 78 of 120.
    Damage(entry, 24 + 30000, 20000);
    {
        test::TestWorld w(options);
        auto face = w.TheWorld.Assets().Load<ShapeSprite>("art/face.json");
        ASSERT_TRUE(face && face->GetTexture());
        EXPECT_EQ(drawn, face->GetTexture()->Pixels()) << "drawn again, not served with bands across it";
        EXPECT_EQ(1, w.Log.Count(LogLevel::Warning));
    }
    auto into = Texture::Create(160, 120);
    // The file name without its extension is the key. A separate cache object reads it, so the
    // picture has to come from the disk and not from anything the world held.
    EXPECT_TRUE(ArtCache(options.ArtCacheDir).Read(entry.stem().string(), *into)) << "the entry was replaced";
    EXPECT_EQ(drawn, into->Pixels());
}

TEST(ArtCache, LeftOverTemporariesOfDeadWritersAreClearedAtFirstUse) {
    std::string dir = test::MakeTempDir();
    // A process id that surely is gone: a child that has ended and been reaped.
    pid_t dead = ::fork();
    // The child leaves through _exit so that it doesn't run the exit handlers or flush the stream
    // buffers it inherited from the test process.
    if (dead == 0) {
        ::_exit(0);
    }
    // Until it is waited for, an ended child still holds its process id and would look alive to a
    // check by id.
    int status = 0;
    ::waitpid(dead, &status, 0);
    // The parent of the test process stands in for another writer that is still running.
    const std::string alive = std::to_string(::getppid());
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct Case {
        std::string Name;
        bool Old;
        bool Kept;
    };
    // A temporary that names its writer is judged by whether that process lives, whatever its age:
    // b is new and goes, e is old and stays. One without a process id is judged by its age, and
    // names of any other form are left alone.
    const Case cases[] = {
        {"a.art." + std::to_string(dead) + "-1.tmp", true, false}, // its writer died
        {"b.art." + std::to_string(dead) + "-2.tmp", false, false},
        {"c.art.12345678.tmp", true, false},       // an older run's name, no writer named
        {"d.art.12345678.tmp", false, true},       // ... written since this process began
        {"e.art." + alive + "-1.tmp", true, true}, // a live process is still writing it
        {"f.art", true, true},
        {"notes.tmp", true, true},
    };
    for (const Case& c : cases) {
        test::WriteFile(dir + "/" + c.Name, "partial");
        // The time is set after writing, since writing the file would set it to the present again.
        if (c.Old) {
            fs::last_write_time(dir + "/" + c.Name, old);
        }
    }
    ArtCache cache(dir);
    // The clearing is due at first use, so one query has to come before the folder is inspected.
    EXPECT_FALSE(cache.Has("nothing"));
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(dir + "/" + c.Name), c.Kept) << c.Name;
    }
}

TEST(ArtCache, TheFolderIsKeptWithinItsBoundLeastRecentlyUsedOut) {
    std::string dir = test::MakeTempDir();
    // The header's 24 bytes plus 64 * 64 * 4 pixel bytes make 16408. The bound of three entries,
    // 49224, is met exactly by a, b and c, so a full folder must not lose anything yet.
    const std::uint64_t entry = 24 + 64 * 64 * 4;
    ArtCache cache(dir, 3 * entry);
    auto picture = Picture(64, 64, Color(0, 1, 0, 1));
    const auto now = fs::file_time_type::clock::now();
    for (const char* key : {"a", "b", "c"}) {
        cache.Write(key, *picture);
    }
    // Files written in quick succession can get equal times, so the order of use is set by hand: a
    // oldest, c newest.
    fs::last_write_time(dir + "/a.art", now - std::chrono::seconds(30));
    fs::last_write_time(dir + "/b.art", now - std::chrono::seconds(20));
    fs::last_write_time(dir + "/c.art", now - std::chrono::seconds(10));
    auto into = Texture::Create(64, 64);
    // The read has to count as a use. Without that, a would still be the oldest and would go
    // instead of b when d is written.
    ASSERT_TRUE(cache.Read("a", *into)); // now the most recently used
    cache.Write("d", *picture);
    EXPECT_TRUE(cache.Has("a"));
    EXPECT_FALSE(cache.Has("b")) << "the least recently used went";
    EXPECT_TRUE(cache.Has("c"));
    EXPECT_TRUE(cache.Has("d"));

    // A folder already past the bound when a run first uses it is brought within it.
    std::string full = test::MakeTempDir();
    for (const char* key : {"a", "c", "d"}) {
        fs::copy_file(dir + "/" + key + ".art", full + "/" + key + ".art");
    }
    // The copies of a and d carry the time of copying, later than `now`, so setting c back makes
    // it the oldest. Three entries against a bound of two means exactly one has to go.
    fs::last_write_time(full + "/c.art", now - std::chrono::seconds(5));
    ArtCache small(full, 2 * entry);
    EXPECT_FALSE(small.Has("c"));
    EXPECT_TRUE(small.Has("a"));
    EXPECT_TRUE(small.Has("d"));
}

TEST(ArtCache, ShapeSpritesDrawOnceAndReadTheSamePixelsAfter) {
    std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "/art/face.json", R"({"type": "ShapeSprite", "Size": [64, 48], "Seed": 3,
        "Shapes": [{"Kind": "Face", "Center": [32, 24], "Radius": 20, "Fill": "#f6d5b8"}]})");
    test::WriteFile(dir + "/art/odd.json", R"({"type": "ShapeSprite", "Size": [8, 8],
        "Shapes": [{"Kind": "Star", "Center": [4, 4]}]})");
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.ContentDir = dir;
    options.ArtCacheDir = dir + "/cache";
    std::vector<std::uint8_t> drawn;
    {
        test::TestWorld w(options);
        auto face = w.TheWorld.Assets().Load<ShapeSprite>("art/face.json");
        ASSERT_TRUE(face && face->GetTexture());
        drawn = face->GetTexture()->Pixels();
        w.TheWorld.Assets().Load<ShapeSprite>("art/odd.json");
        EXPECT_EQ(1, w.Log.Count(LogLevel::Error));
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/cache")) {
        files += entry.path().extension() == ".art" ? 1 : 0;
    }
    EXPECT_EQ(1, files) << "a picture with a shape of an unknown kind is not kept";
    {
        // The second world reads the face from the cache but has to draw the odd picture again.
        // Had that one been stored, it would be served without its error and the fault in the data
        // would go unmentioned from the second run on.
        test::TestWorld w(options);
        auto face = w.TheWorld.Assets().Load<ShapeSprite>("art/face.json");
        ASSERT_TRUE(face && face->GetTexture());
        EXPECT_EQ(drawn, face->GetTexture()->Pixels());
        w.TheWorld.Assets().Load<ShapeSprite>("art/odd.json");
        EXPECT_EQ(1, w.Log.Count(LogLevel::Error)) << "the unknown kind is reported again";
    }
}

} // namespace
