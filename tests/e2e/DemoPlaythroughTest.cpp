// Plays the demo game from the boot screen to the end of chapter 2b and back to the menu, with
// the input script in content/scripts/demo.txt, by running the panelworks executable headless.
#include "platform/core/Reflection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct PlayRun {
    int ExitCode = -1;
    std::vector<std::string> Lines; // every line of the log file
    fs::path Dir;
};

// A fresh folder per run, so no settings or data from an earlier run leak in.
fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("pw_e2e_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

PlayRun Play(const std::string& name, double seconds = 0.0) {
    PlayRun run;
    run.Dir = FreshDir(name);
    std::ostringstream cmd;
    cmd << "'" << PW_BINARY_DIR << "/panelworks' play --headless --content '" << PW_SOURCE_DIR << "/content'"
        << " --frame-time 0.0166667 --seed 1 --trace"
        << " --log '" << (run.Dir / "log.txt").string() << "'"
        << " --settings '" << (run.Dir / "settings.json").string() << "'"
        << " --data-dir '" << (run.Dir / "data").string() << "'"
        << " --script '" << PW_SOURCE_DIR << "/content/scripts/demo.txt'"
        << " --screenshots '" << (run.Dir / "shots").string() << "'";
    if (seconds > 0.0) {
        cmd << " --seconds " << seconds;
    }
    cmd << " > '" << (run.Dir / "stdout.txt").string() << "' 2>&1";
    run.ExitCode = std::system(cmd.str().c_str());
    std::ifstream log(run.Dir / "log.txt");
    for (std::string line; std::getline(log, line);) {
        run.Lines.push_back(line);
    }
    return run;
}

bool IsTraceLine(const std::string& line) {
    for (const char* kind : {"[log] game-event: ", "[log] machine-event: ", "[log] scene-loaded: "}) {
        if (line.find(kind) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> TraceOf(const PlayRun& run) {
    std::vector<std::string> trace;
    for (const std::string& line : run.Lines) {
        if (IsTraceLine(line)) {
            trace.push_back(line.substr(line.find("[log] ") + 6));
        }
    }
    return trace;
}

// The index of the first expected entry that could not be found in order, or -1 when all were.
int FirstMissing(const std::vector<std::string>& trace, const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        while (at < trace.size() && trace[at] != expected[i]) {
            ++at;
        }
        if (at == trace.size()) {
            return static_cast<int>(i);
        }
        ++at;
    }
    return -1;
}

int StoredInt(const pw::Value& store, const std::string& key) {
    if (!store.contains(key) || !store[key].is_object() || store[key].value("type", "") != "int") {
        return -1;
    }
    return store[key].value("value", -1);
}

TEST(DemoPlaythrough, PlaysFromBootThroughBothChaptersBackToTheMenu) {
    PlayRun run = Play("full");
    ASSERT_EQ(run.ExitCode, 0) << "see " << run.Dir / "stdout.txt";
    ASSERT_FALSE(run.Lines.empty()) << "no log written to " << run.Dir / "log.txt";

    for (const std::string& line : run.Lines) {
        EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
    }

    const std::vector<std::string> expected = {
        // Boot screen, then the first-run language choice.
        "scene-loaded: StartScreen",
        "scene-loaded: LanguageSelection",
        "machine-event: LanguageChoice: StartExternal",
        "scene-loaded: MainMenu",
        "game-event: LoadUI",
        "scene-loaded: Menu",
        // Chapter 1 from the chapter menu, through the menu graph.
        "game-event: ChapterClicked",
        "game-event: LoadChapter",
        "scene-loaded: Chapter1",
        "game-event: ChapterLoaded",
        "machine-event: Chapter1: At1",
        "machine-event: Chapter1: At2",
        "machine-event: Chapter1: CupClicked",
        "machine-event: Chapter1: At3",
        "machine-event: Chapter1: At4",
        "machine-event: Chapter1: At5",
        "machine-event: Chapter1: PathA",
        "machine-event: Chapter1: At7",
        "machine-event: Chapter1: EndGameExternal",
        "machine-event: Chapter1: At12",
        // The game manager switches to the preloaded chapter 2.
        "game-event: IsLoading",
        "scene-loaded: Chapter2",
        "game-event: DoneLoading",
        "machine-event: Chapter2: At1",
        "machine-event: Chapter2: At2",
        "machine-event: Chapter2: Dropped",
        "machine-event: Chapter2: At4",
        "game-event: IsLoading",
        "scene-loaded: Chapter2b",
        "game-event: DoneLoading",
        "machine-event: Chapter2b: VaseClicked",
        "machine-event: Chapter2b: At1",
        "machine-event: Chapter2b: OptionSelect1",
        // No scene after the sub-chapter: back to the menu.
        "game-event: IsLoading",
        "game-event: BackToMenu",
        "scene-loaded: MainMenu",
        // A setting changed and cancelled, then continue, then the in-game menu's way back.
        "game-event: CancelSettings",
        "game-event: ChapterClicked",
        "game-event: LoadChapter",
        "scene-loaded: Chapter2b",
        "game-event: BackToMenu",
        "scene-loaded: MainMenu",
    };
    std::vector<std::string> trace = TraceOf(run);
    int missing = FirstMissing(trace, expected);
    EXPECT_EQ(missing, -1) << "not found in order: " << (missing >= 0 ? expected[missing] : "")
                           << " (log: " << run.Dir / "log.txt"
                           << ")";

    std::ifstream settingsFile(run.Dir / "settings.json");
    std::stringstream text;
    text << settingsFile.rdbuf();
    pw::Value store = pw::Value::parse(text.str(), nullptr, false);
    ASSERT_TRUE(store.is_object()) << "settings store is not JSON: " << text.str();
    // Chapter 2b is entry 2 of the chapter list (chapter 1, chapter 2, its sub-chapter).
    EXPECT_EQ(StoredInt(store, "chapterProgress"), 2);
    EXPECT_EQ(StoredInt(store, "currentChapterProgress"), 2);
    // French was chosen at the start; switching to English in the settings was cancelled.
    ASSERT_TRUE(store.contains("Language"));
    EXPECT_EQ(store["Language"].value("value", ""), "French");

    for (const char* shot :
         {"boot", "language", "menu", "chapter1_choice", "chapter2_throw", "chapter2b_hand", "menu_end"}) {
        EXPECT_TRUE(fs::exists(run.Dir / "shots" / (std::string(shot) + ".png"))) << shot;
    }
    fs::remove_all(run.Dir);
}

// The same script, frame time and seed give the same story: two runs into chapter 2 agree line for line.
TEST(DemoPlaythrough, SameSeedAndScriptGiveTheSameTrace) {
    PlayRun first = Play("first", 36.0);
    PlayRun second = Play("second", 36.0);
    ASSERT_EQ(first.ExitCode, 0);
    ASSERT_EQ(second.ExitCode, 0);
    std::vector<std::string> a = TraceOf(first);
    std::vector<std::string> b = TraceOf(second);
    // Far enough to have crossed a scene switch of the game manager.
    ASSERT_EQ(FirstMissing(a, {"scene-loaded: Chapter1", "scene-loaded: Chapter2"}), -1);
    EXPECT_EQ(a, b);
    fs::remove_all(first.Dir);
    fs::remove_all(second.Dir);
}

} // namespace
