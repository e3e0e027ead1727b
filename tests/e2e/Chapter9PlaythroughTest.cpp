// Plays chapter 9 for a returning player: from the main menu's Continue through the swim (the
// zones zoom the camera, start the coral tunnel and slow the world to a stop at the anchor),
// then on the beach a hard throw of the puppet bonks the crab and breaks off an arm.
#include "e2e/ChapterTraces.h"
#include "e2e/PlayRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pw::e2e;

// Chapter 9's entry in assets/ChapterMenu.json and assets/SceneData.json.
constexpr int Chapter9Index = 10;

TEST(Chapter9Playthrough, SwimsToTheAnchorThenBonksTheCrabWithThePuppet) {
    PlayRun run = Play("chapter9", {.Script = "content/scripts/chapter9.txt",
                                    .Stored = {{"Language", std::string("English")},
                                               {"chapterProgress", Chapter9Index},
                                               {"currentChapterProgress", Chapter9Index}}});
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    ASSERT_FALSE(run.Lines.empty()) << "no log written to " << run.Dir / "log.txt";
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});

    // The beach: the thrown puppet's arm breaks off (its splash) and the crab is bonked.
    const std::vector<std::string> expected =
        Then(Chapter9SwimTrace(), {"machine-event: Splash: FINISHED", "game-event: BackToMenu"});
    std::vector<std::string> trace = TraceOf(run);
    EXPECT_EQ(MissingInOrder(run, expected), "");
    EXPECT_EQ(FirstMissing(trace, {"machine-event: Chapter9: SwimEnded",
                                   "machine-event: Chapter9: CrabBonked", "game-event: BackToMenu"}),
              -1);

    pw::Value store = StoreOf(run);
    EXPECT_EQ(StoredInt(store, "chapterProgress"), Chapter9Index);
    std::filesystem::remove_all(run.Dir);
}

} // namespace
