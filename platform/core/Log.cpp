/*
 * Sends each log line to the console, an optional file and the registered sinks, with one shared
 * state guarded by a mutex. Error, Warning and Info all go through Write, which prints under the
 * lock and then calls copies of the sinks.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

namespace pw {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool console = true;
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& State() {
    // Created on first use, so logging also works from the start-up code of other source files, in
    // whatever order it runs.
    static LogState state;
    return state;
}

} // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return "error";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Log:
        break;
    }
    return "log";
}

void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Info(std::string_view text) {
    Write(LogLevel::Log, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    std::vector<Sink> sinks;
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        if (s.console) {
            std::FILE* out = level == LogLevel::Log ? stdout : stderr;
            // The length is passed explicitly because a string_view need not end in a null
            // character.
            std::fprintf(out, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
        }
        if (s.file.is_open()) {
            s.file << '[' << LevelName(level) << "] " << text << '\n';
            // Flushed after each line so that the lines before a crash reach the file.
            s.file.flush();
        }
        // The mutex is not recursive, so calling a sink here would lock it twice if the sink
        // logged. Because copies are called, a sink removed during a Write may still receive that
        // one line.
        for (auto& [id, sink] : s.sinks) {
            sinks.push_back(sink);
        }
    }
    // Sinks run outside the lock so that a sink may log or remove itself.
    for (auto& sink : sinks) {
        sink(level, text);
    }
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Opening a stream that is already open fails, so the old file is closed first. If the new one
    // cannot be opened, file output stops.
    s.file.close();
    s.file.open(path, std::ios::out | std::ios::trunc);
    return s.file.is_open();
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

void Log::SetConsole(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

} // namespace pw
