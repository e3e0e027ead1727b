#pragma once

#include <cstdint>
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
    double Seconds = 0.0;
    std::string Script;
    std::string Screenshots;
    std::string LogFile;
    bool Trace = false;
    std::string Settings;
    std::string DataDir;
    std::string AudioOut;
    std::uint64_t Seed = 1;
    bool Development = false;
    // Generated pictures kept between runs; "none" turns the cache off. Empty: the user's cache
    // folder.
    std::string ArtCache;
    // Headless: draw only the frames a screenshot needs.
    bool NoDraw = false;
};

// Parses the arguments after "play"; false with a message on a bad argument.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& out, std::string& error);

int Play(const PlayOptions& options);
int Validate(const std::string& contentDir);
int Types();

} // namespace pw::app
