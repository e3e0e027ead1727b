/*
 * Runs two commands around comic scripts: one compiles a script and prints the resulting scene as
 * JSON, the other writes a starting script for a new chapter. Both take the content folder out of
 * a copy of their arguments first, then expect exactly two words to remain. They share exit codes:
 * 2 for a command line they do not accept, 1 for a file or script that fails, 0 for success.
 */
#include "app/ScriptCommands.h"

#include "app/Paths.h"

#include "game/script/ComicScript.h"
#include "platform/core/Asset.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace pw::app {

namespace fs = std::filesystem;

namespace {

// "--content DIR" taken out of args (else the content found as the other commands find it); the
// rest stays.
std::string TakeContent(std::vector<std::string>& args) {
    std::string content = FindContentFolder();
    // Stopping one short of the end keeps args[i + 1] valid, also for an empty list. A last
    // --content without a value stays in args: "--to-json a.comic --content" leaves three words
    // and gets the usage message.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--content") {
            content = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            break;
        }
    }
    return content;
}

} // namespace

int ScriptCommand(const std::vector<std::string>& given) {
    std::vector<std::string> args = given;
    const std::string content = TakeContent(args);
    if (args.size() != 2 || args[0] != "--to-json") {
        std::fprintf(stderr, "panelworks script: usage: panelworks script --to-json FILE [--content DIR]\n");
        return 2;
    }
    const std::string& file = args[1];
    std::string text;
    if (!ReadTextFile(file, text)) {
        std::fprintf(stderr, "panelworks script: cannot read %s\n", file.c_str());
        return 1;
    }
    // The stem names the scene: scenes/intro.comic gives "intro". A content path that is not a
    // folder is passed as an empty string.
    game::ComicScriptResult result = game::CompileComicScript(text, fs::path(file).stem().string(), file,
                                                              fs::is_directory(content) ? content : "");
    if (!result.Problems.empty()) {
        std::fputs(game::FormatProblems(result, file).c_str(), stderr);
        return 1;
    }
    std::printf("%s\n", result.Scene.dump(1).c_str());
    return 0;
}

int NewCommand(const std::vector<std::string>& given) {
    std::vector<std::string> args = given;
    const std::string content = TakeContent(args);
    if (args.size() != 2 || args[0] != "chapter") {
        std::fprintf(stderr, "panelworks new: usage: panelworks new chapter NAME [--content DIR]\n");
        return 2;
    }
    const std::string& name = args[1];
    // all_of is true for an empty name, hence the separate test. The cast matters because isalnum
    // is undefined for negative char values.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!plain) {
        std::fprintf(stderr,
                     "panelworks new: a chapter's name is letters, digits and _ (it names its file)\n");
        return 2;
    }
    const fs::path file = fs::path(content) / "scenes" / (name + ".comic");
    std::error_code ec;
    // A chapter may exist as a script or as scene data; either one takes the name.
    if (fs::exists(file, ec) || fs::exists(fs::path(content) / "scenes" / (name + ".json"), ec)) {
        std::fprintf(stderr, "panelworks new: the scene %s exists already\n", name.c_str());
        return 1;
    }
    std::ofstream out(file);
    out << game::NewChapterScript(name);
    out.close();
    // Tested after close, which flushes, so a failed open, write or flush all end up here.
    if (!out) {
        std::fprintf(stderr, "panelworks new: cannot write %s\n", file.string().c_str());
        return 1;
    }
    std::printf("wrote %s: play it with panelworks play --scene %s\n", file.string().c_str(), name.c_str());
    return 0;
}

} // namespace pw::app
