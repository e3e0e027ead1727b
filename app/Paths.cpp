/*
 * Finds the folders a run reads from and writes to by probing the file system and environment, and
 * starts the run's log. Lookups report no errors: they fall back to a path that may not exist, so
 * callers check it.
 */
#include "app/Paths.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <filesystem>

namespace pw::app {

namespace fs = std::filesystem;

namespace {

// A variable set to an empty string counts as unset; with no HOME either, the result is relative
// to the current folder.
std::string XdgFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
        return std::string(value) + "/panelworks";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && *home != '\0' ? home : ".") + "/" + fallback + "/panelworks";
}

bool HasProject(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "project.json", ec);
}

} // namespace

std::string FindContentFolder() {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = program.parent_path().parent_path() / "share" / "panelworks";
        if (HasProject(installed)) {
            return installed.string();
        }
    }
    // ec still holds the read_symlink result, since HasProject has its own; without the program's
    // path the checkout can't be located.
    if (HasProject("content") || ec) {
        return "content";
    }
    // For /src/build/panelworks this gives /src/content.
    fs::path checkout = program.parent_path().parent_path() / "content";
    return HasProject(checkout) ? checkout.string() : std::string("content");
}

std::string DataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string CacheFolder() {
    return XdgFolder("XDG_CACHE_HOME", ".cache");
}

std::string StateFolder() {
    return XdgFolder("XDG_STATE_HOME", ".local/state");
}

std::string StartRotatedLog(const std::string& folder, int keep) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    auto name = [&](int i) {
        return fs::path(folder) /
               (i == 0 ? std::string("panelworks.log") : "panelworks." + std::to_string(i) + ".log");
    };
    // With keep = 3, panelworks.2.log goes, then 1 becomes 2 and 0 becomes 1; counting down keeps
    // each rename from overwriting a log not yet moved.
    fs::remove(name(keep - 1), ec);
    for (int i = keep - 2; i >= 0; --i) {
        if (fs::exists(name(i), ec)) {
            fs::rename(name(i), name(i + 1), ec);
        }
    }
    const std::string path = name(0).string();
    if (!Log::OpenFile(path)) {
        Log::Warning("The log cannot be written to " + path + "; it goes to the console only");
        return {};
    }
    return path;
}

} // namespace pw::app
