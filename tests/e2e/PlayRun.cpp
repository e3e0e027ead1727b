/*
 * Runs the game as a child process through the shell, with its log, settings, data and screenshots
 * all directed into one folder, and then turns what it left behind into values a test can compare.
 * Play does the running and loads the log into memory; the other functions work on the PlayRun it
 * returns. The trace and error helpers need only the lines in memory, but StoreOf reads the
 * settings file from disk, so it must be called before a test removes the run's folder. Expected
 * events are matched in order with gaps allowed, so a list may leave out events it does not care
 * about.
 */
#include "e2e/PlayRun.h"

#include "support/TestWorld.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace pw::e2e {

namespace fs = std::filesystem;

namespace {

// A fresh folder per run, so no settings or data from an earlier run leak in.
fs::path FreshDir(const std::string& name) {
    // The process id keeps test programs running side by side apart. Two plays with the same name
    // in one process share a folder, and the second wipes the first one's files.
    fs::path dir = fs::temp_directory_path() / ("pw_e2e_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    test::RemoveAtExit(dir.string());
    return dir;
}

// The type held by the variant picks the tag written beside the value, and StoredInt later accepts
// only the tag "int". The pair chapterProgress and 11 becomes an entry with type "int" and value
// 11. If a key is listed twice, the last value wins.
void WriteStore(const fs::path& file, const std::vector<StoredValue>& values) {
    Value data = Value::object();
    for (const StoredValue& v : values) {
        if (const int* i = std::get_if<int>(&v.Value)) {
            data[v.Key] = {{"type", "int"}, {"value", *i}};
        } else if (const float* f = std::get_if<float>(&v.Value)) {
            data[v.Key] = {{"type", "float"}, {"value", *f}};
        } else {
            data[v.Key] = {{"type", "string"}, {"value", std::get<std::string>(v.Value)}};
        }
    }
    // The unnamed stream is closed at the end of this statement, so the file is complete on disk
    // before the game is started.
    std::ofstream(file) << data.dump(1);
}

// The kind may stand anywhere in the line, not just at its start. Each kind begins with "[log] ",
// which TraceOf relies on when it cuts the prefix off; a kind added here must begin the same way.
bool IsTraceLine(const std::string& line) {
    for (const char* kind :
         {"[log] game-event: ", "[log] machine-event: ", "[log] scene-loaded: ", "[log] toolkit-event: "}) {
        if (line.find(kind) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

PlayRun Play(const std::string& name, const PlayOptions& options) {
    PlayRun run;
    run.Dir = FreshDir(name);
    // Without stored values no settings file is made, so the game starts as it would for a new
    // player.
    if (!options.Stored.empty()) {
        WriteStore(run.Dir / "settings.json", options.Stored);
    }
    if (options.DataFolderTaken) {
        // This is the same path that is passed as --data-dir below, so no folder can be made there
        // while the file exists.
        std::ofstream(run.Dir / "data") << "not a folder";
    }
    std::ostringstream cmd;
    if (!options.Display.empty()) {
        // X11 on that display, and no sound card needed. The X11, D-Bus and GL driver libraries
        // keep allocations past exit, in modules unloaded by then that a leak report cannot
        // name: the sanitizer build's leak check is off for windowed runs.
        cmd << "env -u WAYLAND_DISPLAY DISPLAY='" << options.Display
            << "' SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 ";
    }
    // Paths are put in single quotes so that the shell keeps one with spaces as a single argument.
    // The fixed frame time and seed make two plays of one script comparable.
    cmd << "'" << PW_BINARY_DIR << "/panelworks' play " << (options.Display.empty() ? "--headless " : "")
        << "--content '"
        << (options.Content.empty() ? std::string(PW_SOURCE_DIR) + "/content" : options.Content) << "'"
        << " --frame-time 0.0166667 --seed 1 --trace"
        << " --log '" << (run.Dir / "log.txt").string() << "'"
        << " --settings '" << (run.Dir / "settings.json").string() << "'"
        << " --data-dir '" << (run.Dir / "data").string() << "'"
        << " --script '"
        << (options.Script.starts_with("/") ? options.Script
                                            : std::string(PW_SOURCE_DIR) + "/" + options.Script)
        << "'"
        << " --screenshots '" << (run.Dir / "shots").string() << "'";
    if (!options.ArtCache.empty()) {
        cmd << " --art-cache '" << options.ArtCache << "'";
    }
    if (!options.Draw) {
        cmd << " --no-draw";
    }
    // Zero adds no option at all, which differs from passing --seconds 0.
    if (options.Seconds > 0.0) {
        cmd << " --seconds " << options.Seconds;
    }
    // The order matters: standard output goes to the file first, then the error output joins it
    // there.
    cmd << " > '" << (run.Dir / "stdout.txt").string() << "' 2>&1";
    // The call returns once the game has ended, so the log is finished when it is read below. On
    // POSIX systems the result is a wait status, not the plain exit code: success is 0, but an
    // exit code of 1 arrives as 256.
    run.ExitCode = std::system(cmd.str().c_str());
    // If the game never made a log, the loop reads nothing and Lines stays empty.
    std::ifstream log(run.Dir / "log.txt");
    for (std::string line; std::getline(log, line);) {
        run.Lines.push_back(line);
    }
    return run;
}

std::vector<std::string> TraceOf(const PlayRun& run) {
    std::vector<std::string> trace;
    for (const std::string& line : run.Lines) {
        if (IsTraceLine(line)) {
            // Six is the length of "[log] ", so "[log] scene-loaded: Menu" becomes "scene-loaded:
            // Menu".
            trace.push_back(line.substr(line.find("[log] ") + 6));
        }
    }
    return trace;
}

// One forward pass over the trace. With the trace A, B, C, expecting A, C gives -1, while
// expecting C, A gives 1: C uses up the trace and nothing is left for A. An empty expected list
// gives -1.
int FirstMissing(const std::vector<std::string>& trace, const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        while (at < trace.size() && trace[at] != expected[i]) {
            ++at;
        }
        if (at == trace.size()) {
            return static_cast<int>(i);
        }
        // Stepping past the match makes a repeated entry need its own trace line, as with the
        // three "game-event: IsLoading" entries of DemoTrace.
        ++at;
    }
    return -1;
}

std::string MissingInOrder(const PlayRun& run, const std::vector<std::string>& expected) {
    const int missing = FirstMissing(TraceOf(run), expected);
    if (missing < 0) {
        return "";
    }
    return "not found in order: " + expected[static_cast<std::size_t>(missing)] +
           " (log: " + (run.Dir / "log.txt").string() + ")";
}

Value StoreOf(const PlayRun& run) {
    std::ifstream file(run.Dir / "settings.json");
    std::stringstream text;
    text << file.rdbuf();
    // With exceptions turned off, text that does not parse gives a value that is not an object, so
    // a missing file, a broken one and valid JSON of another shape all end as the empty value.
    Value store = Value::parse(text.str(), nullptr, false);
    return store.is_object() ? store : Value();
}

int StoredInt(const Value& store, const std::string& key) {
    // The key must be known to exist before it is indexed, since indexing a constant JSON object
    // with a missing key is undefined. A stored -1 cannot be told from a missing value.
    if (!store.is_object() || !store.contains(key) || !store[key].is_object() ||
        store[key].value("type", "") != "int") {
        return -1;
    }
    return store[key].value("value", -1);
}

std::vector<std::string> ErrorLines(const PlayRun& run) {
    std::vector<std::string> errors;
    for (const std::string& line : run.Lines) {
        // Searching backwards from position 0 can match only at the start of the line, so an
        // "[error]" quoted further along does not count.
        if (line.rfind("[error]", 0) == 0) {
            errors.push_back(line);
        }
    }
    return errors;
}

const std::vector<std::string>& DemoTrace() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Entries are written as TraceOf returns them, without "[log] ".
    static const std::vector<std::string> trace = {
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
        // The sub-chapter leads on into chapter 3; the in-game menu button goes back to the menu.
        "game-event: IsLoading",
        "scene-loaded: Chapter3",
        "game-event: DoneLoading",
        "game-event: BackToMenu",
        "scene-loaded: MainMenu",
        // A setting changed and cancelled, then continue, then the in-game menu's way back.
        "game-event: CancelSettings",
        "game-event: ChapterClicked",
        "game-event: LoadChapter",
        "scene-loaded: Chapter3",
        "game-event: BackToMenu",
        "scene-loaded: MainMenu",
    };
    return trace;
}

} // namespace pw::e2e
