/*
 * Runs the real executable through RunPanelworks and judges it from outside, by its exit code, its
 * two output streams and the files it leaves. Each test works in folders from FreshFolder, so none
 * needs another to have run first. The help and README tests both reduce text to a set of option
 * names with OptionsIn, while the play tests write small input scripts and keep settings, data and
 * log inside the test's folder.
 */
#include "e2e/Command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace pw::e2e {
namespace {

namespace fs = std::filesystem;

// The runs start in a temporary folder, so this path must not depend on the current one.
const std::string Content = std::string(PW_SOURCE_DIR) + "/content";

// Every "--option" the text names.
std::set<std::string> OptionsIn(const std::string& text) {
    std::set<std::string> options;
    // A letter has to follow the two dashes, so -h and a line of dashes do not count, while the
    // inner dash of --data-dir stays part of the name. The set folds repeated mentions into one.
    std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator();
         ++it) {
        options.insert(it->str());
    }
    return options;
}

TEST(CommandLine, HelpPrintsTheUsageWithEveryOptionToStandardOutput) {
    fs::path dir = FreshFolder("help");
    // Asking for help after a command must print the same usage instead of carrying out that
    // command.
    const std::vector<std::vector<std::string>> asks = {
        {"--help"}, {"help"}, {"-h"}, {"play", "--help"}, {"validate", "--help"}};
    for (const auto& args : asks) {
        CommandRun run = RunPanelworks(args, dir);
        EXPECT_EQ(run.ExitCode, 0) << args.back();
        EXPECT_TRUE(run.Err.empty()) << args.back() << ": " << run.Err;
        std::set<std::string> options = OptionsIn(run.Out);
        for (const char* expected :
             {"--content", "--scene", "--headless", "--size", "--frame-time", "--seconds", "--script",
              "--screenshots", "--log", "--trace", "--settings", "--data-dir", "--audio-out", "--seed",
              "--dev", "--json"}) {
            EXPECT_TRUE(options.contains(expected)) << args.back() << " lists no " << expected;
        }
    }
    // Without a command, the usage goes to standard error and the run fails.
    CommandRun bare = RunPanelworks({}, dir);
    EXPECT_EQ(bare.ExitCode, 2);
    EXPECT_TRUE(bare.Out.empty());
    EXPECT_NE(bare.Err.find("usage:"), std::string::npos);
}

TEST(CommandLine, TheReadmeSynopsisListsEveryOptionOfTheUsage) {
    CommandRun run = RunPanelworks({"--help"}, FreshFolder("readme"));
    std::ifstream file(std::string(PW_SOURCE_DIR) + "/README.md");
    std::stringstream readme;
    readme << file.rdbuf();
    const std::string text = readme.str();
    const std::size_t from = text.find("## The command");
    ASSERT_NE(from, std::string::npos);
    // When no further section follows, to is npos; to - from is then still longer than the rest of
    // the text, and substr stops at its end.
    const std::size_t to = text.find("\n## ", from + 3);
    std::set<std::string> synopsis = OptionsIn(text.substr(from, to - from));
    std::set<std::string> usage = OptionsIn(run.Out);
    // With an empty set the loop below would pass without having compared anything. The check runs
    // one way: an option named only in the README does not fail it.
    ASSERT_FALSE(usage.empty());
    for (const std::string& option : usage) {
        EXPECT_TRUE(synopsis.contains(option)) << "the README's synopsis lacks " << option;
    }
}

TEST(CommandLine, WhatARunCannotStartWithFailsWithAMessageAndCreatesNothing) {
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        const char* Message;
    };
    // The relative names (missing, gone.txt, home) are looked up in the case's own folder, where
    // the run starts. Of these only home exists, so the first two fail as missing and home fails
    // for being a folder.
    const Case cases[] = {
        {"NoContent",
         {"play", "--headless", "--content", "missing"},
         "the content folder missing is missing"},
        {"UnknownScene",
         {"play", "--headless", "--content", Content, "--scene", "Nowhere"},
         "no scene Nowhere in the build list; its scenes are: StartScreen, LanguageSelection"},
        {"NoScript",
         {"play", "--headless", "--content", Content, "--script", "gone.txt"},
         "the input script gone.txt is missing"},
        {"SettingsFolder",
         {"play", "--headless", "--content", Content, "--settings", "home"},
         "--settings home is a folder, not a settings file"},
        {"SettingsDevice",
         {"play", "--headless", "--content", Content, "--settings", "/dev/zero"},
         "--settings /dev/zero is a device, not a settings file"},
    };
    for (const Case& c : cases) {
        fs::path dir = FreshFolder(c.Name);
        // Made before the run for two reasons: the SettingsFolder case needs a real folder to
        // name, and is_empty below throws when its path does not exist.
        fs::create_directories(dir / "home");
        // No --data-dir and no --settings: the defaults lie in the home folder.
        CommandRun run = RunPanelworks(
            c.Args, dir, {"HOME=" + (dir / "home").string(), "XDG_DATA_HOME", "XDG_CONFIG_HOME"});
        EXPECT_NE(run.ExitCode, 0) << c.Name;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_TRUE(fs::is_empty(dir / "home")) << c.Name << ": something was created in the home folder";
    }
}

TEST(CommandLine, SecondsZeroPlaysExactlyOneFrame) {
    fs::path dir = FreshFolder("oneframe");
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the run reads it. Only the first entry is due at time 0; those at 0.15 and 5 lie beyond the
    // single frame, so second.png must not appear and the run has to end without reaching quit.
    std::ofstream(dir / "shots.txt") << "0 screenshot first\n0.15 screenshot second\n5 quit\n";
    CommandRun run = RunPanelworks({"play", "--headless", "--content", Content, "--frame-time", "0.1",
                                    "--seconds", "0", "--script", "shots.txt", "--screenshots", "shots",
                                    "--settings", "settings.json", "--data-dir", "data", "--log", "log.txt"},
                                   dir);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(fs::exists(dir / "shots" / "first.png"));
    EXPECT_FALSE(fs::exists(dir / "shots" / "second.png"));
}

TEST(CommandLine, TheScreenshotCountSaysWhatWasWrittenNotWhatWasAskedFor) {
    fs::path dir = FreshFolder("shotsfail");
    std::ofstream(dir / "shots.txt") << "0 screenshot first\n0 screenshot second\n";
    // A plain file holding the folder's name keeps the screenshots from being saved. Both are due
    // at time 0, so the single frame asks for two and writes none, which gives the counts 0 and 2
    // expected below.
    std::ofstream(dir / "shots") << "a file where the folder should be";
    CommandRun run = RunPanelworks({"play", "--headless", "--content", Content, "--frame-time", "0.1",
                                    "--seconds", "0", "--script", "shots.txt", "--screenshots", "shots",
                                    "--settings", "settings.json", "--data-dir", "data", "--log", "log.txt"},
                                   dir);
    // A screenshot that cannot be saved is reported but does not fail the run.
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("0 screenshots written to shots; 2 could not be written (see the log)"),
              std::string::npos)
        << run.Out;
}

} // namespace
} // namespace pw::e2e
