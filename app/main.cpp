/*
 * The command line's entry: the first word picks a command, the rest become its arguments, and the
 * command's return value is the exit code. Play, validate, explore and art follow one pattern:
 * parse the options, fill in the content folder if none was named, then run. Usage goes to stdout
 * with code 0 when asked for, and to stderr with code 2 when the command is missing or unknown.
 */
#include "app/Commands.h"
#include "app/DrawArt.h"
#include "app/Explore.h"
#include "app/Paths.h"
#include "app/ScriptCommands.h"
#include "app/Version.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h" || arg == "help";
}

// Without --content, the content is looked for where an installed or checked-out game keeps it.
void FindContentUnlessGiven(const std::vector<std::string>& args, std::string& content) {
    // Looks at the raw arguments, not at the parsed value, so a default already in content is
    // replaced unless the option itself was typed.
    if (std::find(args.begin(), args.end(), "--content") == args.end()) {
        content = pw::app::FindContentFolder();
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(pw::app::UsageText().c_str(), stderr);
        return 2;
    }
    std::string command = args.front();
    args.erase(args.begin());
    // Help counts only as the command or the word right after it: "play --help" prints the usage
    // here, while in "play --dev --help" the last word is left to the option parser.
    if (IsHelp(command) || (!args.empty() && IsHelp(args.front()))) {
        std::fputs(pw::app::UsageText().c_str(), stdout);
        return 0;
    }
    if (command == "--version" || command == "version") {
        std::printf("%s\n", pw::app::VersionLine().c_str());
        return 0;
    }
    if (command == "play") {
        pw::app::PlayOptions options;
        std::string error;
        if (!pw::app::ParsePlayOptions(args, options, error)) {
            std::fprintf(stderr, "panelworks play: %s\n(panelworks --help lists the options)\n",
                         error.c_str());
            return 2;
        }
        // Comes after parsing, so the folder search is skipped when the options are refused, and
        // its result is not overwritten by the parser.
        FindContentUnlessGiven(args, options.Content);
        return pw::app::Play(options);
    }
    if (command == "validate") {
        pw::app::ValidateOptions options;
        std::string error;
        if (!pw::app::ParseValidateOptions(args, options, error)) {
            std::fprintf(stderr, "panelworks validate: %s\n(panelworks --help lists the options)\n",
                         error.c_str());
            return 2;
        }
        FindContentUnlessGiven(args, options.Content);
        return pw::app::Validate(options);
    }
    if (command == "explore") {
        pw::app::ExploreOptions options;
        std::string error;
        if (!pw::app::ParseExploreOptions(args, options, error)) {
            std::fprintf(stderr, "panelworks explore: %s\n(panelworks --help lists the options)\n",
                         error.c_str());
            return 2;
        }
        FindContentUnlessGiven(args, options.Content);
        return pw::app::Explore(options);
    }
    if (command == "art") {
        pw::app::DrawArtOptions options;
        std::string error;
        if (!pw::app::ParseDrawArtOptions(args, options, error)) {
            std::fprintf(stderr, "panelworks art: %s\n(panelworks --help lists the options)\n",
                         error.c_str());
            return 2;
        }
        FindContentUnlessGiven(args, options.Content);
        return pw::app::DrawArt(options);
    }
    // Script and new get the arguments as they are, --content included: they find the content
    // folder themselves and print their own usage.
    if (command == "script") {
        return pw::app::ScriptCommand(args);
    }
    if (command == "new") {
        return pw::app::NewCommand(args);
    }
    if (command == "types") {
        return pw::app::Types();
    }
    std::fprintf(stderr, "panelworks: unknown command %s\n\n%s", command.c_str(),
                 pw::app::UsageText().c_str());
    return 2;
}
