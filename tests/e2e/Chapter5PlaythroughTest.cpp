// Plays chapter 5 (the lipstick game) as a returning player: the store holds a language and the
// chapter's progress, the main menu's Continue enters the chapter, and
// content/scripts/chapter5.txt picks a colour, paints the lips until the lipstick is used up,
// stamps a sticker and saves the picture.
#include "e2e/ChapterTraces.h"
#include "e2e/PlayRun.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// On a disk that takes no file, the save button does not tell the player the picture is kept:
// the story stays at the decorating step, with the failure shown, and the button can be pressed
// again (each press is tried and reported).
TEST(Chapter5Playthrough, AFailedSaveIsNeverShownAsSaved) {
    PlayRun run = Play("chapter5_nosave", {.Script = "content/scripts/chapter5.txt",
                                           .Stored = {{"Language", std::string("English")},
                                                      {"chapterProgress", kChapter5},
                                                      {"currentChapterProgress", kChapter5}},
                                           .DataFolderTaken = true});
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    EXPECT_EQ(MissingInOrder(run, {"scene-loaded: Chapter5", "machine-event: Chapter5: At2"}), "");
    const std::vector<std::string> trace = TraceOf(run);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "machine-event: Chapter5: Saved"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "scene-loaded: Chapter6"), 0);
    const std::vector<std::string> errors = ErrorLines(run);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("could not save " + (run.Dir / "data" / "Lipstick.png").string()),
              std::string::npos)
        << errors[0];
    fs::remove_all(run.Dir);
}

} // namespace
