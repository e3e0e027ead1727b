// The comic script guide's example is what `panelworks new chapter` writes, and a chapter added
// as that one file validates, joins the chapter menu and plays to its end by both of its ways.
#include "e2e/Command.h"
#include "e2e/PlayRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pw::e2e {
namespace {

namespace fs = std::filesystem;

// The guide's first ```comic block.
std::string GuideExample() {
    const std::string guide = ReadFile(fs::path(PW_SOURCE_DIR) / "docs" / "screenplay.md");
    const std::size_t from = guide.find("```comic\n");
    if (from == std::string::npos) {
        return {};
    }
    const std::size_t start = from + 9;
    return guide.substr(start, guide.find("```", start) - start);
}

// A copy of the demo's content with the new chapter Example added by `panelworks new chapter`.
fs::path ContentWithExample(const std::string& name) {
    const fs::path dir = FreshFolder(name);
    fs::copy(fs::path(PW_SOURCE_DIR) / "content", dir / "content", fs::copy_options::recursive);
    CommandRun made =
        RunPanelworks({"new", "chapter", "Example", "--content", (dir / "content").string()}, dir);
    EXPECT_EQ(made.ExitCode, 0) << made.Err;
    return dir;
}

TEST(Screenplay, TheGuidesExampleIsWhatNewChapterWrites) {
    const fs::path dir = ContentWithExample("screenplay_guide");
    const std::string example = GuideExample();
    ASSERT_FALSE(example.empty()) << "docs/screenplay.md has no ```comic block";
    EXPECT_EQ(ReadFile(dir / "content" / "scenes" / "Example.comic"), example);
    // A second one is refused: nothing is written over.
    CommandRun again =
        RunPanelworks({"new", "chapter", "Example", "--content", (dir / "content").string()}, dir);
    EXPECT_EQ(again.ExitCode, 1);
    fs::remove_all(dir);
}

TEST(Screenplay, AChapterAddedAsOneScriptValidatesAndPlaysToItsEndBothWays) {
    const fs::path dir = ContentWithExample("screenplay_play");
    const std::string content = (dir / "content").string();
    CommandRun validate = RunPanelworks({"validate", "--content", content}, dir);
    EXPECT_EQ(validate.ExitCode, 0) << validate.Out;
    EXPECT_NE(validate.Out.find("no problems"), std::string::npos) << validate.Out;

    // The chapter placed itself after every other chapter: a returning player who has finished
    // the demo continues into it. Progress index 11 follows the demo's eleven entries.
    struct Way {
        const char* Name;
        std::string Taps;
        std::vector<std::string> Trace;
    };
    const std::vector<Way> ways = {
        {"stay",
         "6.50 tap 490 580\n8.50 tap 856 490\n",
         {"scene-loaded: Example", "game-event: ChapterLoaded", "machine-event: Example: Stay",
          "machine-event: Example: CupClicked", "scene-loaded: MainMenu"}},
        {"go",
         "6.50 tap 790 580\n",
         {"scene-loaded: Example", "game-event: ChapterLoaded", "machine-event: Example: Go",
          "scene-loaded: MainMenu"}},
    };
    for (const Way& way : ways) {
        const fs::path script = dir / (std::string(way.Name) + ".txt");
        std::ofstream(script) << "4.00 tap 640 560\n" << way.Taps << "9.00 screenshot after\n14.00 quit\n";
        PlayRun run =
            Play(std::string("screenplay_") + way.Name, {.Script = script.string(),
                                                         .Content = content,
                                                         .Stored = {{"Language", std::string("English")},
                                                                    {"chapterProgress", 11},
                                                                    {"currentChapterProgress", 11}}});
        EXPECT_EQ(run.ExitCode, 0) << way.Name;
        EXPECT_EQ(ErrorLines(run), std::vector<std::string>{}) << way.Name;
        EXPECT_EQ(MissingInOrder(run, way.Trace), "") << way.Name;
        fs::remove_all(run.Dir);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace pw::e2e
