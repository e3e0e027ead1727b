#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pw {

enum class LogLevel { Log, Warning, Error };

// The engine log. Lines go to the console and, when a file is opened, to that file as
// "[error] text", "[warning] text" or "[log] text". Sinks are called immediately, in the
// order they were added, on the thread that logs (the main thread in practice).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Error(std::string_view text);
    static void Warning(std::string_view text);
    static void Info(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Opens (truncates) a log file; returns false when it cannot be written.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // Console output is on by default; tests turn it off while they capture.
    static void SetConsole(bool enabled);

    // Adds a sink and returns its id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static const char* LevelName(LogLevel level);
};

} // namespace pw
