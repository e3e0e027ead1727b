/*
 * Checks that pictures can be stored on disk under a key made from their description and come back
 * with the same pixels. The first two tests use the cache directly: the caller brings a texture of
 * the expected size, and Read either fills it or reports a miss. The last test runs two worlds,
 * one after the other, over the same content and cache directories, so the second finds what the
 * first left behind. Between them it counts the stored files.
 */
#include "platform/render/ArtCache.h"
#include "platform/render/ShapeSprite.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace pw;

namespace {

std::shared_ptr<Texture> Picture(int w, int h, const Color& c) {
    auto t = Texture::Create(w, h);
    t->Fill(c);
    // One half-transparent pixel of another colour, so that lost alpha or a changed pixel order
    // would show in the comparison.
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
    // Has the same 8 pixels in total as the stored 4 x 2 picture, so width and height have to be
    // compared and not just the amount of data.
    auto other = Texture::Create(2, 4);
    EXPECT_FALSE(cache.Read(key, *other)) << "a picture of another size is a miss";
}

TEST(ArtCache, ADamagedFileIsAMiss) {
    std::string dir = test::MakeTempDir();
    ArtCache cache(dir);
    std::string key = ArtCache::KeyOf("x");
    cache.Write(key, *Picture(4, 2, Color::White()));
    // Cuts the file short, as a write that stopped partway would.
    std::filesystem::resize_file(std::filesystem::path(dir) / (key + ".art"), 20);
    auto into = Texture::Create(4, 2);
    EXPECT_FALSE(cache.Read(key, *into));
    // Long enough to get past a check on length, so the content of the header has to reject it.
    test::WriteFile(dir + "/" + key + ".art", "not a picture at all, but long enough to hold a header");
    EXPECT_FALSE(cache.Read(key, *into));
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
    // Lives outside the block below, so the pixels remain for comparison after the first world and
    // its assets are gone.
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
        test::TestWorld w(options);
        auto face = w.TheWorld.Assets().Load<ShapeSprite>("art/face.json");
        ASSERT_TRUE(face && face->GetTexture());
        EXPECT_EQ(drawn, face->GetTexture()->Pixels());
        w.TheWorld.Assets().Load<ShapeSprite>("art/odd.json");
        // The odd picture was not stored, so the second world has to draw it again and logs the
        // error again. A stored copy would have hidden the mistake after the first run.
        EXPECT_EQ(1, w.Log.Count(LogLevel::Error)) << "the unknown kind is reported again";
    }
}

} // namespace
