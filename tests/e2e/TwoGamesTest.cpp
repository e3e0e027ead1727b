// Two games started on one settings file, as two real processes: the second is refused while
// the first plays, the first's progress is never written over, and a game that was killed lets
// the next one start.
#include "e2e/Command.h"
#include "e2e/PlayRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pw::e2e {
namespace {

namespace fs = std::filesystem;

const std::string TwoGamesContent = std::string(PW_SOURCE_DIR) + "/content";

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TwoGames, ASecondGameOnTheSameSettingsFileIsRefusedUntilTheFirstIsGone) {
    fs::path dir = FreshFolder("twogames");
    const std::string settings = (dir / "settings.json").string();
    const std::string stored = R"({"Language": {"type": "string", "value": "English"},
 "chapterProgress": {"type": "int", "value": 6}})";
    std::ofstream(settings) << stored;

    // The first game plays on, headless, until it is killed.
    pid_t first = ::fork();
    if (first == 0) {
        const std::string binary = std::string(PW_BINARY_DIR) + "/panelworks";
        const std::string log = (dir / "first.txt").string();
        ::execl(binary.c_str(), binary.c_str(), "play", "--headless", "--no-draw", "--content",
                TwoGamesContent.c_str(), "--frame-time", "0.0166667", "--seconds", "100000", "--settings",
                settings.c_str(), "--data-dir", (dir / "data").string().c_str(), "--log", log.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(first, 0);
    // It has the store once its process id is in the lock file.
    const std::string pid = std::to_string(first) + "\n";
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadWhole(dir / "settings.json.lock") != pid && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(ReadWhole(dir / "settings.json.lock"), pid) << "the first game never claimed its store";

    CommandRun second =
        RunPanelworks({"play", "--headless", "--no-draw", "--content", TwoGamesContent, "--seconds", "1",
                       "--settings", settings, "--data-dir", "data2", "--log", "second.txt"},
                      dir);
    EXPECT_NE(second.ExitCode, 0);
    EXPECT_NE(second.Err.find("another game is already playing with the settings file " + settings +
                              " (process " + std::to_string(first) + ")"),
              std::string::npos)
        << second.Err;
    EXPECT_NE(ReadWhole(dir / "second.txt").find("another game is already playing"), std::string::npos);

    ::kill(first, SIGKILL);
    int status = 0;
    ::waitpid(first, &status, 0);
    Value after = Value::parse(ReadWhole(settings), nullptr, false);
    ASSERT_TRUE(after.is_object()) << ReadWhole(settings);
    EXPECT_EQ(after["chapterProgress"]["value"], 6) << "the progress is the first game's";

    // Killed, it holds nothing: the next game starts and plays.
    CommandRun third =
        RunPanelworks({"play", "--headless", "--no-draw", "--content", TwoGamesContent, "--seconds", "0",
                       "--settings", settings, "--data-dir", "data3", "--log", "third.txt"},
                      dir);
    EXPECT_EQ(third.ExitCode, 0) << third.Err;
    fs::remove_all(dir);
}

} // namespace
} // namespace pw::e2e
