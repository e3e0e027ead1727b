// Plays chapter 5 (the lipstick game) as a returning player: the store holds a language and the
// chapter's progress, the main menu's Continue enters the chapter, and
// content/scripts/chapter5.txt picks a colour, paints the lips until the lipstick is used up,
// stamps a sticker and saves the picture.
#include "e2e/ChapterTraces.h"
#include "e2e/PlayRun.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pw::e2e;
namespace fs = std::filesystem;

// The chapter's gameplay index (its place in assets/SceneData.json).
constexpr int kChapter5 = 5;

TEST(Chapter5Playthrough, PaintingTheLipsAndSavingThePictureMovesTheStoryOn) {
    PlayRun run = Play("chapter5", {.Script = "content/scripts/chapter5.txt",
                                    .Stored = {{"Language", std::string("English")},
                                               {"chapterProgress", kChapter5},
                                               {"currentChapterProgress", kChapter5}}});
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    ASSERT_FALSE(run.Lines.empty()) << "no log written to " << run.Dir / "log.txt";
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});

    const std::vector<std::string> expected = Chapter5Trace();
    EXPECT_EQ(MissingInOrder(run, expected), "");

    // The saved picture is a PNG of the canvas (the face image, 1600 x 900), with the lipstick
    // on it and no temporary file left beside it.
    const fs::path picture = run.Dir / "data" / "Lipstick.png";
    ASSERT_TRUE(fs::exists(picture));
    EXPECT_FALSE(fs::exists(run.Dir / "data" / "Lipstick.png.tmp"));
    auto png = pw::Texture::LoadPng(picture.string());
    ASSERT_TRUE(png);
    EXPECT_EQ(1600, png->Width());
    EXPECT_EQ(900, png->Height());
    int painted = 0;
    for (int y = 0; y < png->Height(); y += 4) {
        for (int x = 0; x < png->Width(); x += 4) {
            painted += png->GetPixel(x, y).a > 0.5f ? 1 : 0;
        }
    }
    EXPECT_GT(painted, 100) << "the lips were painted";

    pw::Value store = StoreOf(run);
    ASSERT_TRUE(store.is_object()) << "settings store missing or not JSON in " << run.Dir;
    EXPECT_EQ(StoredInt(store, "chapterProgress"), kChapter5 + 1);

    for (const char* shot : {"ch5_face", "ch5_painting", "ch5_painted", "ch5_sticker", "ch5_end"}) {
        EXPECT_TRUE(fs::exists(run.Dir / "shots" / (std::string(shot) + ".png"))) << shot;
    }
    fs::remove_all(run.Dir);
}

} // namespace
