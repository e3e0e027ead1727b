#pragma once

// Runs the panelworks executable with arguments and reads back what it printed.

#include <filesystem>
#include <string>
#include <vector>

namespace pw::e2e {

struct CommandRun {
    int ExitCode = -1;
    std::string Out; // standard output
    std::string Err; // standard error
};

// Runs build/panelworks with the arguments (each quoted for the shell) in the folder dir, with
// the environment changes given as NAME=VALUE (a bare NAME removes the variable).
CommandRun RunPanelworks(const std::vector<std::string>& args, const std::filesystem::path& dir,
                         const std::vector<std::string>& environment = {});

// The whole text of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

// A fresh, empty folder for one test.
std::filesystem::path FreshFolder(const std::string& name);

} // namespace pw::e2e
