#pragma once

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pw::test {

// Captures every log line while it lives, and keeps the console quiet.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::pair<LogLevel, std::string>> Lines;
    // Whether a line of that level equals the text exactly.
    bool Has(LogLevel level, const std::string& text) const;
    // Whether a line of that level contains the text.
    bool HasContaining(LogLevel level, const std::string& text) const;
    int Count(LogLevel level) const;
    void Clear() { Lines.clear(); }

private:
    int _sink;
};

// A small world for tests: fixed frame time (1/60 s by default), one empty active scene,
// captured log. Objects are built in code; Step advances whole frames.
class TestWorld {
public:
    explicit TestWorld(WorldOptions options = DefaultOptions());
    static WorldOptions DefaultOptions();

    LogCapture Log;
    World TheWorld;
    Scene* MainScene;

    Object* Make(const std::string& name, Object* parent = nullptr);
    void Step(int frames = 1) { TheWorld.RunFrames(frames); }
    void StepSeconds(double seconds) { TheWorld.RunSeconds(seconds); }
    double Now() const { return TheWorld.GetTime().GameTime; }
};

// A fresh, empty folder under the system's temporary folder, removed when this process ends.
std::string MakeTempDir();
// Removes the folder (and all in it) when the process that calls this ends normally (returns
// from main or calls exit). A forked child that exits leaves its parent's folders alone.
void RemoveAtExit(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);
// The source tree's content folder.
std::string ContentDir();
// Runs work (which never returns) in a child process and kills it with SIGKILL after the given
// time, wherever it is then; returns once the child is gone, false when no child could start.
bool RunChildAndKill(const std::function<void()>& work, std::chrono::microseconds after);

} // namespace pw::test
