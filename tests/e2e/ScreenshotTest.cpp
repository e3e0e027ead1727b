// A script's screenshot shows the frame of its moment as drawn, the very first frame too.
#include "e2e/PlayRun.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pw::e2e {
namespace {

// The share of pixels that are not black.
double LitShare(const Texture& picture) {
    const std::vector<std::uint8_t>& p = picture.Pixels();
    std::size_t lit = 0;
    for (std::size_t i = 0; i + 3 < p.size(); i += 4) {
        lit += (p[i] > 16 || p[i + 1] > 16 || p[i + 2] > 16) ? 1 : 0;
    }
    return static_cast<double>(lit) / static_cast<double>(p.size() / 4);
}

TEST(Screenshots, ShowTheFrameOfTheirMomentFromTheFirstFrameOnWhetherEveryFrameIsDrawnOrNot) {
    PlayRun drawn = Play("shots-drawn", {.Script = "tests/e2e/fixtures/first-frame.txt", .Draw = true});
    PlayRun undrawn = Play("shots-undrawn", {.Script = "tests/e2e/fixtures/first-frame.txt", .Draw = false});
    ASSERT_EQ(0, drawn.ExitCode);
    ASSERT_EQ(0, undrawn.ExitCode);
    EXPECT_TRUE(ErrorLines(drawn).empty());
    EXPECT_TRUE(ErrorLines(undrawn).empty());
    for (const char* shot : {"first", "half", "half_again"}) {
        auto a = Texture::LoadPng((drawn.Dir / "shots" / (std::string(shot) + ".png")).string());
        auto b = Texture::LoadPng((undrawn.Dir / "shots" / (std::string(shot) + ".png")).string());
        ASSERT_TRUE(a && b) << shot;
        // The boot screen is paper all over; a shot of nothing drawn yet is black.
        EXPECT_GT(LitShare(*a), 0.9) << shot << " with every frame drawn";
        EXPECT_GT(LitShare(*b), 0.9) << shot << " with only the shots' frames drawn";
        EXPECT_EQ(a->Pixels(), b->Pixels()) << shot << ": the same frame either way";
    }
    auto half = Texture::LoadPng((undrawn.Dir / "shots" / "half.png").string());
    auto again = Texture::LoadPng((undrawn.Dir / "shots" / "half_again.png").string());
    ASSERT_TRUE(half && again);
    EXPECT_EQ(half->Pixels(), again->Pixels()) << "two shots of one moment are one frame";
    std::filesystem::remove_all(drawn.Dir);
    std::filesystem::remove_all(undrawn.Dir);
}

} // namespace
} // namespace pw::e2e
