// Plays chapter 7 for a returning player with content/scripts/chapter7.txt: the peeing game (faces
// in four windows shut by taps while the dog pees), then a television, a record, a clock and a
// photo to like, one panel each.
#include "e2e/ChapterTraces.h"
#include "e2e/PlayRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pw::e2e;
namespace fs = std::filesystem;

// Chapter 7's entry in assets/ChapterMenu.json and assets/SceneData.json.
constexpr int Chapter7Index = 7;

TEST(Chapter7Playthrough, ShutsTheWindowsAndPlaysEveryPanelGame) {
    PlayRun run = Play("chapter7", {.Script = "content/scripts/chapter7.txt",
                                    .Stored = {{"Language", std::string("English")},
                                               {"chapterProgress", Chapter7Index},
                                               {"currentChapterProgress", Chapter7Index}}});
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});

    const std::vector<std::string> expected = Chapter7Trace();
    std::vector<std::string> trace = TraceOf(run);
    EXPECT_EQ(MissingInOrder(run, expected), "");
    // The clock sends its end event on every frame past the end: the story switches it off at once.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "machine-event: Chapter7: EndGameExternal"), 1);

    pw::Value store = StoreOf(run);
    ASSERT_TRUE(store.is_object()) << "settings store missing or not JSON in " << run.Dir;
    EXPECT_EQ(StoredInt(store, "currentChapterProgress"), Chapter7Index + 1);
    EXPECT_EQ(StoredInt(store, "chapterProgress"), Chapter7Index + 1);
    for (const char* shot : {"ch7_peeing", "ch7_tv", "ch7_cd", "ch7_clock", "ch7_photo"}) {
        EXPECT_TRUE(fs::exists(run.Dir / "shots" / (std::string(shot) + ".png"))) << shot;
    }
    fs::remove_all(run.Dir);
}

} // namespace
