#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pw::app {

struct PlayOptions {
    std::string Content = "content";
    std::string Scene;
    bool Headless = false;
    int Width = 1280;
    int Height = 720;
    double FrameTime = 0.0;
    // Stop after this many seconds of play; 0 plays one frame. Unset: until the game or the
    // script quits (headless without a script: 5 seconds).
    std::optional<double> Seconds;
    std::string Script;
    std::string Screenshots;
    std::string LogFile;
    bool Trace = false;
    std::string Settings;
    std::string DataDir;
    std::string AudioOut;
    std::uint64_t Seed = 1;
    bool Development = false;
    // Bring content changes into the running game (always on in a window).
    bool Watch = false;
    // Generated pictures kept between runs; "none" turns the cache off. Empty: the user's cache
    // folder.
    std::string ArtCache;
    // Headless: draw only the frames a screenshot needs.
    bool NoDraw = false;
    // Played in a browser page: drawn on the page's canvas, with no files to watch.
    bool Browser = false;
};

struct ValidateOptions {
    std::string Content = "content";
    bool Json = false;
};

// The usage: every command and option with a line on what it does.
std::string UsageText();

// Parse the arguments after the command; false with a message on a bad argument.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& out, std::string& error);
bool ParseValidateOptions(const std::vector<std::string>& args, ValidateOptions& out, std::string& error);

int Play(const PlayOptions& options);
int Validate(const ValidateOptions& options);
int Types();

} // namespace pw::app
