/*
 * Checks the pixel buffer behind the drawing canvas: brush disks, strokes, eraser, stickers,
 * partial texture uploads, and saving to and loading from PNG. Painting changes the buffer and
 * then uploads the changed rectangle to a texture, and a save writes that texture, not the buffer.
 * Buffer rows run up while texture and PNG rows run down, so many expectations convert y to height
 * - 1 - y. Brush radii vary with a wobble and a random jitter, so tests that depend on size call
 * NoWobble first and allow for the jitter that remains.
 */
#include "game/minigames/drawing/TextureDrawingAux.h"
#include "platform/core/Random.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

using namespace pw;
using namespace pw::game;

namespace {

const Color32 kRed{255, 0, 0, 255};
const Color32 kWhite{255, 255, 255, 255};

// Pixels that differ from white.
int Painted(const TextureDrawingAux& aux) {
    int n = 0;
    for (const Color32& p : aux.pixels) {
        n += p == kWhite ? 0 : 1;
    }
    return n;
}

// The pixels a disk of radius R centred on (x, y) covers inside a width x height buffer.
int DiskArea(int x, int y, int R, int width, int height) {
    // Counts column by column: at distance i from the centre the disk reaches ceil(sqrt(R * R - i
    // * i)) pixels up and down. For R = 2 the columns hold 1, 5, 5, 5 and 1 pixels, 17 in all.
    // Pixels outside the buffer are left out, as the painter clips them.
    int n = 0;
    for (int i = -R; i <= R; ++i) {
        int h = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(R * R - i * i))));
        for (int j = -h; j <= h; ++j) {
            n += (x + i >= 0 && x + i < width && y + j >= 0 && y + j < height) ? 1 : 0;
        }
    }
    return n;
}

// The wobble reaches 0 (sin = -1), so brush radii are only the size plus the 0..2 jitter.
void NoWobble(TextureDrawingAux& aux) {
    aux.SetRandomOffset(47.124f);
    // A failed ASSERT in a helper returns from the helper only; the calling test goes on with its
    // next line.
    ASSERT_EQ(0, aux.RandomOffset());
}

} // namespace

TEST(TextureDrawingAux, TheWobbleFollowsASineOfTheStrokeCount) {
    TextureDrawingAux aux(4, 4, 1);
    // A new buffer starts with 5, which is not the 7 that setting the stroke value to 0 gives.
    EXPECT_EQ(5, aux.RandomOffset());
    struct Case {
        float R;
        int Offset;
    };
    // The cases fit 7 + 7 * sin(R / 10) cut to a whole number: 15.708 / 10 is a quarter turn and
    // gives 14, 47.124 / 10 is three quarters and gives 0, and 5 / 10 gives 10.36, so 10.
    for (Case c : {Case{0.0f, 7}, Case{15.708f, 14}, Case{47.124f, 0}, Case{5.0f, 10}}) {
        aux.SetRandomOffset(c.R);
        EXPECT_EQ(c.Offset, aux.RandomOffset()) << c.R;
    }
}

TEST(TextureDrawingAux, StartsWhiteAndClearsToAColour) {
    // The third argument scales both sides: 6 x 3 at scale 2 is a 12 x 6 buffer. Clearing touches
    // all of it, hence the 72 uploaded pixels further down.
    TextureDrawingAux aux(6, 3, 2);
    EXPECT_EQ(12, aux.Width());
    EXPECT_EQ(6, aux.Height());
    EXPECT_EQ(0, Painted(aux));
    aux.Clear(Color(0, 0, 1, 0.5f));
    EXPECT_EQ((Color32{0, 0, 255, 128}), aux.GetPixel(11, 5));
    EXPECT_EQ(72u, aux.LastUploadPixels());
}

TEST(TextureDrawingAux, BrushPixelsBlendAndTheEraserReplaces) {
    TextureDrawingAux aux(4, 4, 1);
    // Alpha 128 moves each channel about half way to the brush: green goes from 255 to 127 and,
    // with the second dab, to 63. Red is already at 255 and stays there.
    aux.SetPixel(1, 1, Color32{255, 0, 0, 128}, false);
    EXPECT_EQ((Color32{255, 127, 127, 255}), aux.GetPixel(1, 1)); // tinted, alpha kept at its max
    aux.SetPixel(1, 1, Color32{255, 0, 0, 128}, false);
    EXPECT_EQ((Color32{255, 63, 63, 255}), aux.GetPixel(1, 1)); // dabs build up
    aux.SetPixel(1, 1, Color32{10, 20, 30, 0}, true);
    EXPECT_EQ((Color32{10, 20, 30, 0}), aux.GetPixel(1, 1));
    aux.SetPixel(-1, 0, kRed, true); // outside: ignored
    // The buffer is 4 wide, so x = 4 is the first column outside. In pixels stored row by row it
    // would land on (0, 1), which the count of 1 below rules out.
    aux.SetPixel(4, 0, kRed, true);
    EXPECT_EQ(1, Painted(aux));
}

TEST(TextureDrawingAux, DisksMatchTheirMaskAndRadiusZeroIsOnePixel) {
    for (int R : {0, 1, 3, 6}) {
        TextureDrawingAux aux(20, 20, 1);
        aux.StampDisk(10, 10, R, kRed, false);
        // The mask is a square of side 2 * R + 1 stored row by row, so entry (u, v) belongs to
        // canvas pixel (10 - R + u, 10 - R + v). Even R = 6 covers only 4 to 16 of the 20 pixels,
        // so nothing is clipped.
        std::vector<Color32> mask = TextureDrawingAux::GetCirclePixels(R, kRed);
        const int side = 2 * R + 1;
        int inMask = 0;
        for (int v = 0; v < side; ++v) {
            for (int u = 0; u < side; ++u) {
                bool on = mask[static_cast<std::size_t>(u + side * v)] == kRed;
                inMask += on ? 1 : 0;
                EXPECT_EQ(on, aux.GetPixel(10 - R + u, 10 - R + v) == kRed) << R << ": " << u << "," << v;
            }
        }
        // Equal totals show that the disk painted nothing outside the square compared above.
        EXPECT_EQ(inMask, Painted(aux)) << R;
    }
    TextureDrawingAux one(5, 5, 1);
    one.StampDisk(2, 2, 0, kRed, false);
    EXPECT_EQ(1, Painted(one));
    EXPECT_EQ(kRed, one.GetPixel(2, 2));
}

TEST(TextureDrawingAux, ATransparentBrushPaintsThroughItsMaskButChangesNothing) {
    // Radius 2 gives a 5 x 5 mask: the first entry is a corner outside the disk, and entry 12 = 2
    // + 5 * 2 is the centre. If the corner held the brush colour, the disk could not be told from
    // its surroundings.
    std::vector<Color32> mask = TextureDrawingAux::GetCirclePixels(2, Color32{9, 9, 9, 0});
    EXPECT_EQ((Color32{0, 0, 0, 1}), mask.front()); // the marker differs from the brush
    EXPECT_EQ((Color32{9, 9, 9, 0}), mask[12]);     // the centre
    TextureDrawingAux aux(8, 8, 1);
    aux.Clear(Color(0.2f, 0.4f, 0.6f, 0.8f));
    std::vector<Color32> before = aux.pixels;
    aux.DrawCircleFill(4, 4, 3, Color32{255, 0, 0, 0}, false);
    EXPECT_EQ(before, aux.pixels);
}

TEST(TextureDrawingAux, FastStrokesAreSolidBetweenTheirEnds) {
    TextureDrawingAux aux(200, 120, 1);
    NoWobble(aux);
    const Vec2 from{10.0f, 10.0f};
    const Vec2 to{190.0f, 100.0f};
    // The brush is at least 4 in radius. Points up to 3 from the centre line move by at most 0.71
    // when rounded to a pixel, so they stay within 3.71 and must be painted.
    aux.DrawPencil(from, to, 4, kRed, false);
    // Every point near the centre line is painted: no gaps between the end disks.
    Vec2 along = glm::normalize(to - from);
    Vec2 across{-along.y, along.x};
    const float length = glm::length(to - from);
    for (float s = 0.0f; s <= length; s += 0.5f) {
        for (float d : {-3.0f, 0.0f, 3.0f}) {
            Vec2 p = from + along * s + across * d;
            ASSERT_EQ(kRed,
                      aux.GetPixel(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))))
                << s << " " << d;
        }
    }
    // Nothing far from the segment.
    EXPECT_EQ(kWhite, aux.GetPixel(190, 10));
    EXPECT_EQ(kWhite, aux.GetPixel(10, 100));
    // Half way along the stroke and 10 to the side, beyond the largest radius of 4 plus a jitter
    // of 2.
    Vec2 off = from + along * (length / 2) + across * 10.0f;
    EXPECT_EQ(kWhite, aux.GetPixel(static_cast<int>(off.x), static_cast<int>(off.y)));
}

TEST(TextureDrawingAux, ASegmentWithoutLengthPaintsOneDisk) {
    TextureDrawingAux aux(40, 40, 1);
    NoWobble(aux);
    // Two equal points give no direction to stroke along, so this case must come down to a disk at
    // the point.
    aux.DrawPencil({20.0f, 20.0f}, {20.0f, 20.0f}, 5, kRed, false);
    int painted = Painted(aux);
    bool oneDisk = false;
    // The jitter adds 0, 1 or 2 to the size of 5, so the painted count must equal the area of a
    // disk of radius 5, 6 or 7.
    for (int R = 5; R <= 7; ++R) {
        oneDisk = oneDisk || painted == DiskArea(20, 20, R, 40, 40);
    }
    EXPECT_TRUE(oneDisk) << painted;
}

TEST(TextureDrawingAux, TheEraserStrokeRestoresTheBackground) {
    TextureDrawingAux aux(60, 20, 1);
    NoWobble(aux);
    aux.DrawPencil({5.0f, 10.0f}, {55.0f, 10.0f}, 3, kRed, false);
    ASSERT_GT(Painted(aux), 100);
    // The eraser's size of 8 exceeds the widest the red stroke can be, 3 + 2 = 5, so every red
    // pixel is covered whatever the jitter. It writes the white itself, so no pink edge remains.
    aux.DrawPencil({5.0f, 10.0f}, {55.0f, 10.0f}, 8, kWhite, true);
    EXPECT_EQ(0, Painted(aux));
}

TEST(TextureDrawingAux, PaintingPartlyOutsideKeepsOnlyTheInsidePart) {
    TextureDrawingAux aux(30, 30, 1);
    NoWobble(aux);
    aux.DrawPencil({-20.0f, 5.0f}, {10.0f, 5.0f}, 2, kRed, false);
    EXPECT_EQ(kRed, aux.GetPixel(0, 5));
    EXPECT_EQ(kWhite, aux.GetPixel(29, 5)) << "never wrapped onto the row's other end";
    // In pixels stored row by row, (-1, 5) has the index 5 * 30 - 1 = 149, which is (29, 4). An
    // unclipped stroke would show up here.
    EXPECT_EQ(kWhite, aux.GetPixel(29, 4));

    auto sticker = Texture::Create(10, 10);
    sticker->Fill(Color(0, 0, 1, 1));
    TextureDrawingAux corner(30, 30, 1);
    // Of the 10 x 10 sticker, only columns and rows 5 to 9 fall inside, 5 x 5 = 25 pixels, and
    // they fill canvas pixels 0 to 4 on both axes.
    corner.DrawTexture(-5, -5, *sticker);
    EXPECT_EQ(25, Painted(corner));
    EXPECT_EQ((Color32{0, 0, 255, 255}), corner.GetPixel(4, 4));
    EXPECT_EQ(kWhite, corner.GetPixel(5, 4));
    EXPECT_EQ(kWhite, corner.GetPixel(29, 29)) << "no wrap to the far corner";
    EXPECT_EQ(kWhite, corner.GetPixel(25, 0));
}

TEST(TextureDrawingAux, StickersStampWithTheirOwnAlphaAndTheRightWayUp) {
    auto sticker = Texture::Create(2, 2);
    sticker->Fill(Color(0, 0, 0, 0));
    sticker->SetPixel(0, 0, Color(1, 0, 0, 1)); // the picture's top-left
    sticker->SetPixel(1, 1, Color(0, 0, 1, 0.5f));
    TextureDrawingAux aux(4, 4, 1);
    // The position is the stamp's lower-left pixel. The sticker's top-left goes to canvas (1, 2)
    // and its bottom-right to (2, 1), because the rows are turned over.
    aux.DrawTexture(1, 1, *sticker);
    EXPECT_EQ(kRed, aux.GetPixel(1, 2));                          // top row of the stamp is the upper one
    // Unlike a brush dab, which leaves the alpha at 255, a sticker blends alpha as well: half way
    // from 255 to 128 is 191.
    EXPECT_EQ((Color32{127, 127, 255, 191}), aux.GetPixel(2, 1)); // alpha blends too
    EXPECT_EQ(kWhite, aux.GetPixel(2, 2)) << "see-through parts leave the canvas";
}

TEST(TextureDrawingAux, UploadsOnlyTheChangedRectangleTheRightWayUp) {
    TextureDrawingAux aux(100, 50, 1);
    NoWobble(aux);
    // A fixed seed makes the jitter the same in each run.
    Random::Seed(3);
    aux.DrawCircleFill(5, 5, 2, kRed, false);
    // With the jitter the radius is at most 2 + 2 = 4, so the changed square is at most 9 x 9 = 81
    // pixels, against 5000 for the whole buffer.
    EXPECT_LE(aux.LastUploadPixels(), 81u);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_FALSE(aux.Texture()->PendingRect(x, y, w, h)) << "first upload: the whole picture";
    // The buffer's row 5 is the texture's row 44 (texture rows run down).
    EXPECT_EQ(Color(1, 0, 0, 1), aux.Texture()->GetPixel(5, 44));
    // Row 5 of the texture would be red if the rows were uploaded without turning them over; 50 -
    // 1 - 5 = 44 is the right one.
    EXPECT_EQ(Color(1, 1, 1, 1), aux.Texture()->GetPixel(5, 5));
}

TEST(TextureDrawingAux, SavesAPngOfTheCanvasThatReadsBack) {
    test::TestWorld w;
    std::string dir = test::MakeTempDir();
    TextureDrawingAux aux(32, 16, 1);
    auto red = Texture::Create(1, 1);
    red->Fill(Color(1, 0, 0, 1));
    // DrawTexture uploads what it paints, while the SetPixel after it changes the buffer alone.
    // The order counts: an upload after SetPixel might carry that pixel into the file too.
    aux.DrawTexture(31, 15, *red);   // the upper-right corner
    aux.SetPixel(0, 15, kRed, true); // changed in the buffer but never uploaded: not in the file
    ASSERT_TRUE(aux.SaveToFile(dir, "Lipstick.png"));
    // No temporary file is left beside it.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        EXPECT_EQ("Lipstick.png", e.path().filename()) << e.path();
    }
    auto back = Texture::LoadPng(dir + "/Lipstick.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(32, back->Width());
    EXPECT_EQ(16, back->Height());
    EXPECT_EQ(Color(1, 0, 0, 1), back->GetPixel(31, 0)); // the top-right corner
    // This is buffer pixel (0, 15), set to red but never uploaded, so the file still has it white.
    EXPECT_EQ(Color(1, 1, 1, 1), back->GetPixel(0, 0));
    EXPECT_EQ(Color(1, 1, 1, 1), back->GetPixel(0, 15));
    EXPECT_EQ(0, w.Log.Count(LogLevel::Error));
}

TEST(TextureDrawingAux, AFailedSaveKeepsTheOldFileAndSaysSo) {
    test::TestWorld w;
    std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "/Lipstick.png", "old picture");
    // The temporary file cannot be made: its name is taken by a folder.
    std::filesystem::create_directory(dir + "/Lipstick.png.tmp-" + std::to_string(::getpid()));
    TextureDrawingAux aux(8, 8, 1);
    EXPECT_FALSE(aux.SaveToFile(dir, "Lipstick.png"));
    EXPECT_EQ("old picture", test::ReadFile(dir + "/Lipstick.png"));
    EXPECT_TRUE(w.Log.HasContaining(LogLevel::Error, "could not save " + dir + "/Lipstick.png"));

    // The buffer's own save does not create a missing folder; it fails and logs one error, the
    // second in this test.
    EXPECT_FALSE(aux.SaveToFile(dir + "/missing", "Lipstick.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));
    EXPECT_EQ(2, w.Log.Count(LogLevel::Error));
}

TEST(TextureDrawingAux, ReadsASavedDrawingBackPixelForPixel) {
    test::TestWorld w;
    std::string dir = test::MakeTempDir();
    TextureDrawingAux aux(12, 8, 1);
    aux.DrawPencil({1, 1}, {10, 6}, 1, kRed, false);
    // The replacing mode is used so that alpha 128 is stored as it is; a blended dab would keep
    // 255, and the file's alpha channel would go untested.
    aux.DrawCircleFill(0, 7, 0, Color32{10, 20, 30, 128}, true); // the upper-left corner, half see-through
    aux.DrawCircleFill(11, 0, 0, Color32{0, 0, 255, 255}, false);
    ASSERT_TRUE(aux.SaveToFile(dir, "Lipstick.png"));
    TextureDrawingAux back(12, 8, 1);
    // Black everywhere first, so that equal pixels can come only from the file and not from a
    // fresh white buffer.
    back.Clear(Color::Black());
    ASSERT_TRUE(back.LoadFromFile(dir, "Lipstick.png"));
    EXPECT_EQ(aux.pixels, back.pixels);
    // The texture shows what was read.
    EXPECT_EQ(aux.Texture()->Pixels(), back.Texture()->Pixels());
    EXPECT_EQ(0, w.Log.Count(LogLevel::Error));
}

TEST(TextureDrawingAux, RefusesADrawingFileThatIsNotOneOfThisCanvasAndKeepsItsPicture) {
    std::string dir = test::MakeTempDir();
    TextureDrawingAux other(12, 9, 1);
    ASSERT_TRUE(other.SaveToFile(dir, "Other.png"));
    std::string whole = test::ReadFile(dir + "/Other.png");
    // Half of a valid PNG stands for a write that was cut short: its beginning is right but its
    // data ends too early.
    test::WriteFile(dir + "/Torn.png", whole.substr(0, whole.size() / 2));
    test::WriteFile(dir + "/Garbage.png", "not a picture at all");
    struct Case {
        const char* File;
        const char* Message;
    } cases[] = {
        {"Other.png", "/Other.png is 12x9, the canvas 12x8; it is not read"},
        {"Torn.png", "Torn.png"},
        {"Garbage.png", "Garbage.png"},
        {"Missing.png", "Missing.png"},
    };
    for (const Case& c : cases) {
        // A new world for each case starts with an empty log, so a message from one file cannot
        // satisfy the check of the next.
        test::TestWorld w;
        TextureDrawingAux aux(12, 8, 1);
        // A painted disk makes the picture differ from a blank one, so a load that cleared the
        // buffer before failing would be noticed.
        aux.DrawCircleFill(5, 5, 1, kRed, false);
        const std::vector<Color32> before = aux.pixels;
        EXPECT_FALSE(aux.LoadFromFile(dir, c.File)) << c.File;
        EXPECT_EQ(before, aux.pixels) << c.File;
        EXPECT_TRUE(w.Log.HasContaining(LogLevel::Error, c.Message)) << c.File;
    }
}

TEST(TextureDrawingAux, ASaveClearsTheTemporaryFilesOfDeadSavesAndKeepsThoseOfLiveOnes) {
    test::TestWorld w;
    std::string dir = test::MakeTempDir();
    pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) {
        // The child leaves by _exit so that it neither runs the parent's exit handlers nor flushes
        // copies of its output buffers.
        _exit(0);
    }
    // Waiting for the child removes it from the process table. Until then it would remain as a
    // zombie, and its id would still look like that of a live process.
    ASSERT_EQ(dead, ::waitpid(dead, nullptr, 0));
    const std::string deadTemporary = dir + "/Lipstick.png.tmp-" + std::to_string(dead);
    // The parent of the test process serves as the live saver, since it is running while the test
    // runs.
    const std::string liveTemporary = dir + "/Lipstick.png.tmp-" + std::to_string(::getppid());
    test::WriteFile(deadTemporary, "half a picture");
    test::WriteFile(liveTemporary, "another game saving now");
    TextureDrawingAux aux(4, 4, 1);
    ASSERT_TRUE(aux.SaveToFile(dir, "Lipstick.png"));
    EXPECT_FALSE(std::filesystem::exists(deadTemporary));
    EXPECT_EQ("another game saving now", test::ReadFile(liveTemporary));
    EXPECT_TRUE(aux.LoadFromFile(dir, "Lipstick.png"));
}
