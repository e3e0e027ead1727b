/*
 * Checks how a texture stores, reads back and PNG-encodes its pixels, and how it answers bad
 * input. Pixels are set through the CPU copy and compared after byte rounding or a full encode and
 * decode. Where a test holds a TestWorld, the log it captures is part of the result: bad pictures,
 * bad sizes and encoding without pixels must report an error, while the round trip over arbitrary
 * pixels must log none.
 */
#include "platform/render/Texture.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace pw;

TEST(Texture, KeepsPixelsItWasGiven) {
    test::TestWorld w;
    auto t = Texture::Create(4, 3);
    ASSERT_TRUE(t);
    // Channels are kept as bytes, so 0.5 * 255 = 127.5 is stored as 128 and 0.25 * 255 = 63.75 as
    // 64. The green check would fail if the float itself were kept, since 128/255 is about 0.502.
    t->SetPixel(2, 1, Color(1.0f, 0.5f, 0.0f, 0.25f));
    Color c = t->GetPixel(2, 1);
    EXPECT_NEAR(c.r, 1.0f, 1e-3);
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-3);
    EXPECT_NEAR(c.a, 64.0f / 255.0f, 1e-3);
    EXPECT_EQ(t->GetPixel(0, 0), Color::Clear());
}

TEST(Texture, Rgb8DropsAlphaAndReadsOpaque) {
    auto t = Texture::Create(2, 2, TextureFormat::RGB8);
    ASSERT_TRUE(t);
    // 2 x 2 pixels at three bytes give 12, so rows carry no padding.
    EXPECT_EQ(12u, t->Pixels().size());
    t->SetPixel(1, 1, Color(0, 0, 1, 0.1f));
    EXPECT_EQ(Color(0, 0, 1, 1), t->GetPixel(1, 1));
    // Column 2 lies outside a width of 2. Reads out of range give clear, not the opaque alpha an
    // RGB8 pixel inside the picture would get.
    EXPECT_EQ(Color::Clear(), t->GetPixel(2, 0));
}

TEST(Texture, RoundTripsThroughPng) {
    test::TestWorld w;
    auto t = Texture::Create(3, 2);
    t->SetPixel(0, 0, Color(1, 0, 0, 1));
    t->SetPixel(2, 1, Color(0, 1, 0, 0.5f));
    auto back = Texture::DecodePng(t->EncodePng(), "memory");
    ASSERT_TRUE(back);
    EXPECT_EQ(3, back->Width());
    EXPECT_EQ(t->Pixels(), back->Pixels());
}

// Arbitrary byte values against each other, row to row, in both formats and in shapes from a
// single pixel to wide and tall pictures: the encoder's row filters must undo exactly.
TEST(Texture, RoundTripsArbitraryPixelsThroughPngInBothFormats) {
    test::TestWorld w;
    struct Case {
        int Width;
        int Height;
        TextureFormat Format;
    };
    const Case cases[] = {{1, 1, TextureFormat::RGBA8},
                          {1, 9, TextureFormat::RGB8},
                          {37, 1, TextureFormat::RGBA8},
                          {64, 48, TextureFormat::RGB8},
                          {301, 97, TextureFormat::RGBA8}};
    for (const Case& c : cases) {
        auto t = Texture::Create(c.Width, c.Height, c.Format);
        ASSERT_TRUE(t);
        std::uint32_t state = 12345u + static_cast<std::uint32_t>(c.Width * 7 + c.Height);
        for (std::uint8_t& b : t->Pixels()) {
            state = state * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of a generator modulo 2^32 repeat after
            // short periods, which would give the row filters too regular a picture.
            b = static_cast<std::uint8_t>(state >> 24);
        }
        std::vector<std::uint8_t> png = t->EncodePng();
        ASSERT_GT(png.size(), 8u);
        auto back = Texture::DecodePng(png, "memory");
        ASSERT_TRUE(back) << c.Width << "x" << c.Height;
        EXPECT_EQ(c.Width, back->Width());
        EXPECT_EQ(c.Height, back->Height());
        int wrong = 0;
        for (int y = 0; y < c.Height; ++y) {
            for (int x = 0; x < c.Width; ++x) {
                // Pixels are compared rather than byte buffers, whose sizes differ when an RGB8
                // picture comes back as RGBA8. Counting the mismatches gives one failure per
                // picture.
                wrong += t->GetPixel(x, y) == back->GetPixel(x, y) ? 0 : 1;
            }
        }
        EXPECT_EQ(0, wrong) << c.Width << "x" << c.Height; // RGB8 reads back opaque RGBA8
    }
    EXPECT_EQ(0, w.Log.Count(LogLevel::Error));
}

TEST(Texture, ReportsBadPicturesAndSizes) {
    test::TestWorld w;
    EXPECT_EQ(nullptr, Texture::DecodePng({1, 2, 3}, "art/broken.png"));
    EXPECT_TRUE(w.Log.HasContaining(LogLevel::Error, "Texture: art/broken.png is not a readable picture"));
    EXPECT_EQ(nullptr, Texture::Create(0, 4));
    EXPECT_TRUE(w.Log.Has(LogLevel::Error, "Texture: bad size 0x4"));
}

TEST(Texture, DroppingTheCpuCopyLeavesNothingToReadOrEncode) {
    test::TestWorld w;
    auto t = Texture::Create(2, 2);
    t->Fill(Color(1, 1, 1, 1));
    t->DropCpuCopy();
    EXPECT_FALSE(t->IsReadable());
    EXPECT_EQ(Color::Clear(), t->GetPixel(0, 0));
    EXPECT_TRUE(t->EncodePng().empty());
    // The pixel read and the encode together log exactly one error.
    EXPECT_EQ(1, w.Log.Count(LogLevel::Error));
}
