// Plays chapter 6 (the car game) for a returning player with content/scripts/chapter6.txt: continue
// from the main menu, the intro, two levels of hearts fetched across the road, the car driving
// off, the lake.
#include "e2e/ChapterTraces.h"
#include "e2e/PlayRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pw::e2e;
namespace fs = std::filesystem;

// Chapter 6's entry in assets/ChapterMenu.json and assets/SceneData.json.
constexpr int Chapter6Index = 6;

TEST(Chapter6Playthrough, DrivesThroughBothLevelsToTheLake) {
    PlayRun run = Play("chapter6", {.Script = "content/scripts/chapter6.txt",
                                    .Stored = {{"Language", std::string("English")},
                                               {"chapterProgress", Chapter6Index},
                                               {"currentChapterProgress", Chapter6Index}}});
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});

    const std::vector<std::string> expected = Chapter6Trace();
    EXPECT_EQ(MissingInOrder(run, expected), "");

    pw::Value store = StoreOf(run);
    ASSERT_TRUE(store.is_object()) << "settings store missing or not JSON in " << run.Dir;
    EXPECT_EQ(StoredInt(store, "chapterProgress"), Chapter6Index + 1);
    EXPECT_EQ(StoredInt(store, "currentChapterProgress"), Chapter6Index + 1);
    for (const char* shot : {"ch6_road", "ch6_level2", "ch6_lake"}) {
        EXPECT_TRUE(fs::exists(run.Dir / "shots" / (std::string(shot) + ".png"))) << shot;
    }
    fs::remove_all(run.Dir);
}

// The hearts come down off the car's lane: a car left where it starts never meets one, so the
// first level is not won in half a minute of waiting.
TEST(Chapter6Playthrough, TheCarGameIsNotWonWithoutSteering) {
    PlayRun run = Play("chapter6_idle", {.Script = "tests/e2e/fixtures/chapter6-idle.txt",
                                         .Stored = {{"Language", std::string("English")},
                                                    {"chapterProgress", Chapter6Index},
                                                    {"currentChapterProgress", Chapter6Index}}});
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});
    EXPECT_EQ(MissingInOrder(run, {"scene-loaded: Chapter6", "machine-event: Chapter6: At1"}), "");
    EXPECT_NE(MissingInOrder(run, {"machine-event: Chapter6: At2"}), "")
        << "level 1 was won without steering";
    fs::remove_all(run.Dir);
}

} // namespace
