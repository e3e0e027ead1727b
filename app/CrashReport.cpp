#include "app/CrashReport.h"

#include "app/Paths.h"
#include "app/Version.h"
#include "platform/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

// Under the sanitizers their own handlers report a crash far better than this one can; a
// browser page has no signals to catch (nor an alternate stack to catch them on).
#if defined(__SANITIZE_ADDRESS__) || defined(__EMSCRIPTEN__)
#define PW_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PW_SANITIZED 1
#endif
#endif

namespace pw::app {

namespace fs = std::filesystem;

namespace {

// Everything the signal handler reads is laid out before the crash: a handler may only call
// functions that are safe in a signal (open, write, close, raise), so it formats nothing it can
// avoid and allocates nothing.
char reportPath[4096];
char header[256];
std::array<std::array<char, CrashReport::LineLength + 1>, CrashReport::KeptLines> lines{};
std::atomic<int> nextLine{0};
const int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void Put(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = write(fd, text, left);
        if (n <= 0) {
            return;
        }
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

const char* SignalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV (bad memory access)";
    case SIGBUS:
        return "SIGBUS (bad memory access)";
    case SIGFPE:
        return "SIGFPE (arithmetic fault)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGABRT:
        return "SIGABRT (aborted)";
    default:
        return "a fatal signal";
    }
}

void OnFatalSignal(int signal) {
    int fd = open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        Put(fd, header);
        Put(fd, "Stopped by signal ");
        char number[12];
        int n = signal;
        int length = 0;
        do {
            number[length++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0 && length < 11);
        std::reverse(number, number + length);
        number[length] = '\0';
        Put(fd, number);
        Put(fd, ", ");
        Put(fd, SignalName(signal));
        Put(fd, "\n\nThe last lines of the log:\n");
        const int end = nextLine.load(std::memory_order_relaxed);
        for (int i = std::max(0, end - CrashReport::KeptLines); i < end; ++i) {
            Put(fd, lines[static_cast<std::size_t>(i % CrashReport::KeptLines)].data());
            Put(fd, "\n");
        }
        fsync(fd);
        close(fd);
    }
    // The default action ends the process as the signal would have (and dumps core where that
    // is set up).
    std::signal(signal, SIG_DFL);
    raise(signal);
}

} // namespace

void CrashReport::Install(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string path = (fs::path(folder) / "crash.txt").string();
    if (path.size() >= sizeof(reportPath)) {
        return;
    }
    std::memcpy(reportPath, path.c_str(), path.size() + 1);
    std::snprintf(header, sizeof(header), "%s crashed.\n", VersionLine().c_str());
    Log::AddSink([](LogLevel level, std::string_view text) {
        const int slot = nextLine.load(std::memory_order_relaxed);
        auto& line = lines[static_cast<std::size_t>(slot % KeptLines)];
        std::snprintf(line.data(), line.size(), "[%s] %.*s", Log::LevelName(level),
                      static_cast<int>(std::min<std::size_t>(text.size(), LineLength)), text.data());
        nextLine.store(slot + 1, std::memory_order_release);
    });
#ifdef PW_SANITIZED
    return;
#else
    // A stack overflow leaves no stack to run the handler on: it gets one of its own.
    static std::vector<char> stack(64 * 1024);
    stack_t alternate{};
    alternate.ss_sp = stack.data();
    alternate.ss_size = stack.size();
    sigaltstack(&alternate, nullptr);
#endif
    for (int signal : fatalSignals) {
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        action.sa_flags = SA_ONSTACK | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

std::string CrashReport::AnnounceEarlier(const std::string& folder) {
    std::error_code ec;
    const fs::path report = fs::path(folder) / "crash.txt";
    if (!fs::is_regular_file(report, ec)) {
        return {};
    }
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", std::localtime(&now));
    fs::path kept = fs::path(folder) / ("crash-" + std::string(stamp) + ".txt");
    fs::rename(report, kept, ec);
    if (ec) {
        kept = report;
    }
    // Only the newest reports stay: the names sort by date.
    std::vector<fs::path> earlier;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("crash-") && name.ends_with(".txt")) {
            earlier.push_back(entry.path());
        }
    }
    std::sort(earlier.begin(), earlier.end());
    for (std::size_t i = 0; i + 3 < earlier.size(); ++i) {
        fs::remove(earlier[i], ec);
    }
    Log::Warning("The last run crashed; its report is in " + kept.string());
    return kept.string();
}

void KeepRunRecords(bool logToStateFolder) {
    const std::string folder = StateFolder();
    if (logToStateFolder) {
        StartRotatedLog(folder);
    }
    CrashReport::AnnounceEarlier(folder);
    CrashReport::Install(folder);
}

} // namespace pw::app
