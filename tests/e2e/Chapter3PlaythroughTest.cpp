// Plays chapter 3 (the phone chat and the dating cards) for a returning player, with the input
// script in content/scripts/chapter3.txt, by running the panelworks executable headless.
#include "e2e/ChapterTraces.h"
#include "e2e/PlayRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace pw::e2e;

// Both progress values start at 3, and finishing the chapter must raise each to 4. The expected
// trace is matched in order, then two events are counted separately.
TEST(Chapter3Playthrough, ChatsThenSwipesUntilTheMatchIsLiked) {
    PlayRun run = Play("chapter3", {.Script = "content/scripts/chapter3.txt",
                                    .Stored = {{"Language", std::string("English")},
                                               {"chapterProgress", 3},
                                               {"currentChapterProgress", 3}}});
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    ASSERT_FALSE(run.Lines.empty()) << "no log written to " << run.Dir / "log.txt";
    EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});

    const std::vector<std::string> expected = Chapter3Trace();
    const std::vector<std::string> trace = TraceOf(run);
    // An empty result means that nothing expected is missing.
    EXPECT_EQ(MissingInOrder(run, expected), "");

    int starts = 0;
    int splinterEnds = 0;
    for (const std::string& line : trace) {
        // The whole line is compared, so an event whose name merely begins the same way is not
        // counted.
        starts += line == "machine-event: Chat: StartExternal" ? 1 : 0;
        splinterEnds += line == "machine-event: Splinter: EndGameExternal" ? 1 : 0;
    }
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(splinterEnds, 1);

    const pw::Value store = StoreOf(run);
    EXPECT_EQ(StoredInt(store, "chapterProgress"), 4);
    EXPECT_EQ(StoredInt(store, "currentChapterProgress"), 4);
    // A failed ASSERT returns before this, leaving the folder its message points to; after a
    // failed EXPECT the folder is still removed.
    std::filesystem::remove_all(run.Dir);
}

} // namespace
