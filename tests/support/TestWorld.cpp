#include "support/TestWorld.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pw::test {

LogCapture::LogCapture() {
    Log::SetConsole(false);
    // The sink holds this object's address, so the destructor must remove it before the lines go
    // away.
    _sink = Log::AddSink(
        [this](LogLevel level, std::string_view text) { Lines.emplace_back(level, std::string(text)); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sink);
    Log::SetConsole(true);
}

bool LogCapture::Has(LogLevel level, const std::string& text) const {
    for (const auto& [l, t] : Lines) {
        if (l == level && t == text) {
            return true;
        }
    }
    return false;
}

bool LogCapture::HasContaining(LogLevel level, const std::string& text) const {
    for (const auto& [l, t] : Lines) {
        if (l == level && t.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : Lines) {
        n += line.first == level ? 1 : 0;
    }
    return n;
}

WorldOptions TestWorld::DefaultOptions() {
    WorldOptions options;
    options.FixedFrameTime = 1.0 / 60.0;
    options.ContentDir = MakeTempDir();
    options.Headless = true;
    return options;
}

TestWorld::TestWorld(WorldOptions options) : TheWorld(std::move(options)) {
    MainScene = TheWorld.Scenes().Create("Test");
}

Object* TestWorld::Make(const std::string& name, Object* parent) {
    // A scene is passed for root objects only; a child is given its parent and a null scene.
    return TheWorld.CreateObject(name, parent, parent == nullptr ? MainScene : nullptr);
}

namespace {

// The folders to remove at exit, each with the process that asked. Tests fork (the kill and crash
// tests) and a child that exits runs these destructors too: it must not take its parent's
// folders, which the parent is still using.
class FoldersToRemove {
public:
    ~FoldersToRemove() {
        const pid_t self = ::getpid();
        std::lock_guard lock(_mutex);
        for (const auto& [owner, path] : _folders) {
            if (owner == self) {
                std::error_code ec;
                std::filesystem::remove_all(path, ec);
            }
        }
    }

    void Add(const std::string& path) {
        std::lock_guard lock(_mutex);
        _folders.emplace_back(::getpid(), path);
    }

private:
    std::mutex _mutex;
    std::vector<std::pair<pid_t, std::string>> _folders;
};

FoldersToRemove& Folders() {
    // Made on first use, so it is destroyed after any static that made a folder while it was
    // being built (a shared world), and before nothing that still writes there.
    static FoldersToRemove folders;
    return folders;
}

} // namespace

void RemoveAtExit(const std::string& path) {
    Folders().Add(path);
}

std::string MakeTempDir() {
    static std::atomic<int> counter{0};
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("pw-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    RemoveAtExit(dir.string());
    return dir.string();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) {
        std::filesystem::create_directories(p.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    // A file that can't be opened yields an empty string, the same as an empty file.
    buffer << in.rdbuf();
    return buffer.str();
}

std::string ContentDir() {
    return std::string(PW_SOURCE_DIR) + "/content";
}

bool RunChildAndKill(const std::function<void()>& work, std::chrono::microseconds after) {
    pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        work();
        ::_exit(0);
    }
    std::this_thread::sleep_for(after);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return true;
}

} // namespace pw::test
