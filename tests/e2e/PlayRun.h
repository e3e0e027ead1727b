#pragma once

// Runs the panelworks executable headless on an input script, each run in a fresh folder of its
// own, and reads back what the end-to-end tests check: the trace lines of the log and the
// settings store it left.

#include "platform/core/Reflection.h"

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace pw::e2e {

struct PlayRun {
    int ExitCode = -1;
    std::vector<std::string> Lines; // every line of the log file
    std::filesystem::path Dir;      // the run's folder: log.txt, settings.json, data/, shots/
};

// A value put in the settings store before the run starts.
struct StoredValue {
    std::string Key;
    std::variant<int, float, std::string> Value;
};

struct PlayOptions {
    std::string Script = "content/scripts/demo.txt"; // relative to the source folder, or absolute
    // The content folder; empty: the source folder's content.
    std::string Content;
    double Seconds = 0.0; // 0: until the script quits
    // A returning player: these values are in the store before the game starts (a language
    // makes the boot screen go straight to the main menu).
    std::vector<StoredValue> Stored;
    // An X display (":99"): the game opens its window there instead of playing headless.
    std::string Display;
    // Off (the default): frames are drawn only for the script's screenshots (--no-draw), which
    // is much faster; on: every frame is drawn, as a player sees it.
    bool Draw = false;
    // The folder of generated pictures kept between runs (--art-cache); empty: the default one.
    std::string ArtCache;
    // A file stands where the data folder should be, so no save of the drawing can succeed (as
    // on a full or read-only disk, for a player who is root as much as for one who is not).
    bool DataFolderTaken = false;
};

PlayRun Play(const std::string& name, const PlayOptions& options = {});

// The game events, machine events and scene loads of the log, in order, without their prefix.
std::vector<std::string> TraceOf(const PlayRun& run);

// The index of the first expected entry that could not be found in order, or -1 when all were.
int FirstMissing(const std::vector<std::string>& trace, const std::vector<std::string>& expected);

// Empty when the run's trace holds every expected entry in order; else what was not found, and
// where the log is.
std::string MissingInOrder(const PlayRun& run, const std::vector<std::string>& expected);

// The settings store the run left (an empty value when it is missing or not JSON).
Value StoreOf(const PlayRun& run);
// What content/scripts/demo.txt plays, in order: the boot screen, the language, chapters 1, 2
// and 2b into 3, the in-game menu, the settings screen cancelled, Continue, back to the menu.
// The keyboard-only and gamepad-only plays of the same run give it too.
const std::vector<std::string>& DemoTrace();

int StoredInt(const Value& store, const std::string& key); // -1 when missing or not an integer

// Every "[error]" line of the log.
std::vector<std::string> ErrorLines(const PlayRun& run);

} // namespace pw::e2e
