#pragma once

#include "platform/core/JobThreads.h"
#include "platform/render/Texture.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pw {

// Compresses and writes pictures as PNG files on threads of its own while the caller goes on,
// e.g. the screenshots of a headless run. One thread is the default; each more thread keeps
// one more frame alive. At most maxQueued pictures wait for a thread (Write blocks beyond that), so the
// pixels kept alive stay bounded. Finish (and the destructor) returns once every file is
// written; a file that cannot be written is counted, and logged by Finish or the destructor
// on the caller's thread.
class ScreenshotWriter {
public:
    explicit ScreenshotWriter(int threads = 1, std::size_t maxQueued = 1);
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Takes the picture (nobody else may change it from now on) to be written to file.
    void Write(std::shared_ptr<const Texture> picture, std::string file);
    // Waits until every picture handed over so far is written (or has failed), then logs the
    // failures.
    void Finish();
    // Pictures written and pictures that could not be, so far.
    int Written() const;
    int Failed() const;

private:
    // Encodes and writes one picture; what went wrong, or nothing.
    static std::string WriteFile(const Texture* picture, const std::string& file);

    mutable std::mutex _mutex; // the counts and failures
    int _written = 0;
    int _failed = 0;
    std::vector<std::string> _failures; // logged by Finish, on the caller's thread
    // Last, so that it stops (having run every job) before the members the jobs use go.
    JobThreads _threads;
};

} // namespace pw
