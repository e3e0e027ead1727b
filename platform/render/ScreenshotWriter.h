#pragma once

#include "platform/render/Texture.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
    struct Job {
        std::shared_ptr<const Texture> Picture;
        std::string File;
    };
    void Loop();

    mutable std::mutex _mutex;
    std::condition_variable _wake;     // a job was queued, or the writer stops
    std::condition_variable _progress; // a job was taken or finished
    std::deque<Job> _queue;
    int _threadCount;
    std::size_t _maxQueued;
    int _busy = 0;
    int _written = 0;
    int _failed = 0;
    bool _stopping = false;
    std::vector<std::string> _failures; // logged by Finish, on the caller's thread
    std::vector<std::thread> _threads;
};

} // namespace pw
