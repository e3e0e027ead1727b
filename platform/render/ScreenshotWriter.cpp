#include "platform/render/ScreenshotWriter.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace pw {

ScreenshotWriter::ScreenshotWriter(int threads, std::size_t maxQueued)
    : _threadCount(std::max(threads, 1)), _maxQueued(std::max<std::size_t>(maxQueued, 1)) {}

ScreenshotWriter::~ScreenshotWriter() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& t : _threads) {
        t.join(); // the threads empty the queue before they stop
    }
    for (const std::string& failure : _failures) {
        Log::Error(failure);
    }
}

void ScreenshotWriter::Write(std::shared_ptr<const Texture> picture, std::string file) {
    std::unique_lock lock(_mutex);
    if (_threads.empty()) { // started with the first picture: a run without any costs nothing
        for (int i = 0; i < _threadCount; ++i) {
            _threads.emplace_back([this] { Loop(); });
        }
    }
    _progress.wait(lock, [this] { return _queue.size() < _maxQueued; });
    if (picture) {
        (void)picture->Pixels(); // pixels still to be made are made here, on the caller's thread
    }
    _queue.push_back({std::move(picture), std::move(file)});
    _wake.notify_one();
}

void ScreenshotWriter::Finish() {
    std::vector<std::string> failures;
    {
        std::unique_lock lock(_mutex);
        _progress.wait(lock, [this] { return _queue.empty() && _busy == 0; });
        failures.swap(_failures);
    }
    for (const std::string& failure : failures) {
        Log::Error(failure);
    }
}

int ScreenshotWriter::Written() const {
    std::lock_guard lock(_mutex);
    return _written;
}

int ScreenshotWriter::Failed() const {
    std::lock_guard lock(_mutex);
    return _failed;
}

void ScreenshotWriter::Loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) {
                return; // stopping, and nothing is left
            }
            job = std::move(_queue.front());
            _queue.pop_front();
            ++_busy;
        }
        _progress.notify_all();
        // Nothing here logs: log sinks belong to the game's thread, so failures are kept for
        // Finish to report.
        std::string failure;
        if (!job.Picture || job.Picture->Pixels().empty()) {
            failure = "no pixels";
        } else {
            const std::vector<std::uint8_t>& pixels = job.Picture->Pixels();
            std::vector<std::uint8_t> png = Texture::EncodePngPixels(
                pixels.data(), job.Picture->Width(), job.Picture->Height(), job.Picture->BytesPerPixel());
            std::error_code ec;
            std::filesystem::path parent = std::filesystem::path(job.File).parent_path();
            if (!parent.empty()) {
                std::filesystem::create_directories(parent, ec);
            }
            std::ofstream out(job.File, std::ios::binary | std::ios::trunc);
            if (png.empty()) {
                failure = "the pixels could not be compressed";
            } else if (!out.write(reinterpret_cast<const char*>(png.data()),
                                  static_cast<std::streamsize>(png.size()))) {
                failure = "the file cannot be written";
            }
        }
        job.Picture.reset(); // the pixels go before the next picture is waited for
        {
            std::lock_guard lock(_mutex);
            --_busy;
            if (failure.empty()) {
                ++_written;
            } else {
                ++_failed;
                _failures.push_back("Renderer: no screenshot written to " + job.File + " (" + failure + ")");
            }
        }
        _progress.notify_all();
    }
}

} // namespace pw
