/*
 * Plays the same 14 seconds twice on one cache folder, first empty and then filled by the first
 * run, and compares the traces and two screenshots byte for byte. The order of the runs matters,
 * since the second depends on what the first left behind.
 */
#include "e2e/PlayRun.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace pw::e2e {
namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A cold cache draws the pictures and keeps them; a warm one reads them back: the game must
// play and look the same either way.
TEST(ArtCachePlaythrough, ColdAndWarmCachesGiveTheSameTraceAndPictures) {
    std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("pw_art_cache_" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(cache);
    test::RemoveAtExit(cache.string());
    PlayRun cold = Play("cold", {.Seconds = 14.0, .Draw = false, .ArtCache = cache.string()});
    ASSERT_TRUE(std::filesystem::exists(cache));
    auto kept =
        std::distance(std::filesystem::directory_iterator(cache), std::filesystem::directory_iterator());
    // Without files kept by the cold run, the warm one would have nothing to read back and equal
    // results would prove nothing.
    EXPECT_GT(kept, 10);
    PlayRun warm = Play("warm", {.Seconds = 14.0, .Draw = false, .ArtCache = cache.string()});
    ASSERT_EQ(0, cold.ExitCode);
    ASSERT_EQ(0, warm.ExitCode);
    EXPECT_EQ(TraceOf(cold), TraceOf(warm));
    EXPECT_TRUE(ErrorLines(warm).empty());
    for (const char* shot : {"menu.png", "chapter1_speech.png"}) {
        std::string a = Bytes(cold.Dir / "shots" / shot);
        // Bytes gives an empty string for a file it cannot open, so two absent screenshots would
        // otherwise compare equal.
        EXPECT_FALSE(a.empty()) << shot;
        EXPECT_EQ(a, Bytes(warm.Dir / "shots" / shot)) << shot;
    }
    std::filesystem::remove_all(cache);
}

} // namespace
} // namespace pw::e2e
