// A first run quit at the language choice asks for the language again at the next start.
#include "e2e/Command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pw::e2e {
namespace {

namespace fs = std::filesystem;

const std::string LanguageContent = std::string(PW_SOURCE_DIR) + "/content";

// The scenes a run's log says were loaded, in order.
std::string ScenesLoaded(const fs::path& log) {
    std::ifstream in(log);
    std::string scenes;
    for (std::string line; std::getline(in, line);) {
        if (auto at = line.find("scene-loaded: "); at != std::string::npos) {
            scenes += (scenes.empty() ? "" : " ") + line.substr(at + 14);
        }
    }
    return scenes;
}

TEST(LanguageChoice, QuittingAtTheLanguageScreenAsksAgainNextTime) {
    fs::path dir = FreshFolder("languagequit");
    for (const char* log : {"first.txt", "second.txt"}) {
        // Six seconds: the boot screen, then the language screen, where the player quits.
        CommandRun run = RunPanelworks({"play", "--headless", "--no-draw", "--content", LanguageContent,
                                        "--trace", "--seconds", "6", "--settings", "settings.json",
                                        "--data-dir", "data", "--log", log},
                                       dir);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(ScenesLoaded(dir / log), "StartScreen LanguageSelection") << log;
    }
    std::ifstream in(dir / "settings.json");
    std::stringstream store;
    store << in.rdbuf();
    EXPECT_EQ(store.str().find("\"Language\""), std::string::npos) << store.str();
    fs::remove_all(dir);
}

} // namespace
} // namespace pw::e2e
