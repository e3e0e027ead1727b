#include "app/Commands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void Usage() {
    std::fprintf(
        stderr,
        "usage:\n"
        "  panelworks play [--content DIR] [--scene NAME] [--headless] [--size WxH] [--frame-time S]\n"
        "                  [--seconds N] [--script FILE] [--screenshots DIR] [--log FILE] [--trace]\n"
        "                  [--settings FILE] [--data-dir DIR] [--audio-out FILE] [--seed N] [--dev]\n"
        "                  [--no-draw] [--art-cache DIR|none]\n"
        "  panelworks validate [--content DIR]\n"
        "  panelworks types\n");
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        Usage();
        return 2;
    }
    std::string command = args.front();
    args.erase(args.begin());
    if (command == "play") {
        pw::app::PlayOptions options;
        std::string error;
        if (!pw::app::ParsePlayOptions(args, options, error)) {
            std::fprintf(stderr, "panelworks play: %s\n", error.c_str());
            Usage();
            return 2;
        }
        return pw::app::Play(options);
    }
    if (command == "validate") {
        std::string content = "content";
        if (args.size() == 2 && args[0] == "--content") {
            content = args[1];
        } else if (!args.empty()) {
            Usage();
            return 2;
        }
        return pw::app::Validate(content);
    }
    if (command == "types") {
        return pw::app::Types();
    }
    Usage();
    return 2;
}
