// Plays chapter 7b for a returning player with content/scripts/chapter7b.txt: a friend carried to
// bed with a finger (a trigger moves the story on), the sun pulled down, tears wiped by a hanging
// hand, a hat and a scarf dragged onto the girl, then on to the next chapter.
#include "e2e/ChapterTraces.h"
#include "e2e/PlayRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pw::e2e;
namespace fs = std::filesystem;

// Chapter 7b's entry (the sub-chapter of chapter 7) in assets/ChapterMenu.json and
// assets/SceneData.json.
constexpr int Chapter7bIndex = 8;

TEST(Chapter7bPlaythrough, PlaysTheFourPanelGamesAndGoesOnToTheNextChapter) {
    PlayRun run = Play("chapter7b", {.Script = "content/scripts/chapter7b.txt",
                                     .Stored = {{"Language", std::string("English")},
                                                {"chapterProgress", Chapter7bIndex},
                                                {"currentChapterProgress", Chapter7bIndex}}});
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});

    const std::vector<std::string> expected = Chapter7bTrace();
    EXPECT_EQ(MissingInOrder(run, expected), "");

    pw::Value store = StoreOf(run);
    ASSERT_TRUE(store.is_object()) << "settings store missing or not JSON in " << run.Dir;
    EXPECT_EQ(StoredInt(store, "currentChapterProgress"), Chapter7bIndex + 1);
    EXPECT_EQ(StoredInt(store, "chapterProgress"), Chapter7bIndex + 1);
    for (const char* shot : {"ch7b_friend", "ch7b_sunset", "ch7b_wiping", "ch7b_dressed", "ch7b_end"}) {
        EXPECT_TRUE(fs::exists(run.Dir / "shots" / (std::string(shot) + ".png"))) << shot;
    }
    fs::remove_all(run.Dir);
}

} // namespace
