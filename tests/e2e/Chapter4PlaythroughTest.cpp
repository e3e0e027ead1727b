// Plays chapter 4 (the scratch card) as a returning player: the store holds a language and the
// chapter's progress, the main menu's Continue enters the chapter, and
// content/scripts/chapter4.txt rubs the card until the prize shows and the story moves on.
#include "e2e/ChapterTraces.h"
#include "e2e/PlayRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pw::e2e;
namespace fs = std::filesystem;

// The chapter's gameplay index (its place in assets/SceneData.json).
constexpr int kChapter4 = 4;

TEST(Chapter4Playthrough, RubbingTheCardRevealsThePrizeAndMovesTheStoryOn) {
    PlayRun run = Play("chapter4", {.Script = "content/scripts/chapter4.txt",
                                    .Stored = {{"Language", std::string("English")},
                                               {"chapterProgress", kChapter4},
                                               {"currentChapterProgress", kChapter4}}});
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    ASSERT_FALSE(run.Lines.empty()) << "no log written to " << run.Dir / "log.txt";
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});

    const std::vector<std::string> expected = Then(Chapter4Trace(), {"game-event: DoneLoading"});
    EXPECT_EQ(MissingInOrder(run, expected), "");

    // The score is the time spent rubbing: it climbs with the rubs and reaches the card's limit
    // of 3 seconds before the game ends.
    int scoreLines = 0;
    for (const std::string& line : run.Lines) {
        scoreLines += line.find("current score") != std::string::npos ? 1 : 0;
    }
    EXPECT_GE(scoreLines, 180);

    pw::Value store = StoreOf(run);
    ASSERT_TRUE(store.is_object()) << "settings store missing or not JSON in " << run.Dir;
    EXPECT_EQ(StoredInt(store, "chapterProgress"), kChapter4 + 1);
    EXPECT_EQ(StoredInt(store, "currentChapterProgress"), kChapter4 + 1);

    for (const char* shot : {"ch4_kiosk", "ch4_card", "ch4_rubbing", "ch4_won", "ch4_end"}) {
        EXPECT_TRUE(fs::exists(run.Dir / "shots" / (std::string(shot) + ".png"))) << shot;
    }
    fs::remove_all(run.Dir);
}

} // namespace
