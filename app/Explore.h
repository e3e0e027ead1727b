#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pw::app {

struct ExploreOptions {
    std::string Content = "content";
    // The report folder: index.html, report.json and the screenshots.
    std::string Out = "explore";
    // Only these gameplay scenes / this language; empty: every one.
    std::vector<std::string> Scenes; // empty: every gameplay scene
    std::string Language;
    int Width = 960;
    int Height = 540;
    std::uint64_t Seed = 1;
    // Seconds of play a scene gets before the bot gives up on it.
    double Limit = 300.0;
};

bool ParseExploreOptions(const std::vector<std::string>& args, ExploreOptions& out, std::string& error);

// Plays every gameplay scene of the scene catalogue in every language of the terms, headless:
// it turns the pages forward (and one back where the story lets it), takes every branch of every
// choice, and plays out what the story waits for; it writes a contact sheet of screenshots and
// every error and warning logged, with the step it came at. Non-zero when an error was logged.
int Explore(const ExploreOptions& options);

} // namespace pw::app
