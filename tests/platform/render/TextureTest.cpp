/*
 * Checks the pixel store behind textures without drawing anything: writing and reading colours,
 * the RGB format, PNG encoding and decoding, and what happens once the CPU copy is dropped.
 * Failures give a null texture, an empty result or a clear colour, with the reason in the log
 * where a test looks for it.
 */
#include "platform/render/Texture.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace pw;

TEST(Texture, KeepsPixelsItWasGiven) {
    test::TestWorld w;
    auto t = Texture::Create(4, 3);
    ASSERT_TRUE(t);
    t->SetPixel(2, 1, Color(1.0f, 0.5f, 0.0f, 0.25f));
    Color c = t->GetPixel(2, 1);
    EXPECT_NEAR(c.r, 1.0f, 1e-3);
    // Channels are kept in 8 bits: 0.5 * 255 = 127.5 is stored as 128, and 0.25 * 255 = 63.75 as
    // 64.
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-3);
    EXPECT_NEAR(c.a, 64.0f / 255.0f, 1e-3);
    EXPECT_EQ(t->GetPixel(0, 0), Color::Clear());
}

TEST(Texture, Rgb8DropsAlphaAndReadsOpaque) {
    auto t = Texture::Create(2, 2, TextureFormat::RGB8);
    ASSERT_TRUE(t);
    // Three bytes a pixel: 2 * 2 * 3 = 12.
    EXPECT_EQ(12u, t->Pixels().size());
    t->SetPixel(1, 1, Color(0, 0, 1, 0.1f));
    EXPECT_EQ(Color(0, 0, 1, 1), t->GetPixel(1, 1));
    // Column 2 is outside a picture two pixels wide; such a read gives the clear colour, not the
    // opaque one this format otherwise returns.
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
    // The pixel read and the encoding both came back empty, but together they log a single error.
    EXPECT_EQ(1, w.Log.Count(LogLevel::Error));
}
