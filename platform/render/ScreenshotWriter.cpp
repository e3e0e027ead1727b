/*
 * Turns pictures into PNG files on worker threads and keeps each outcome until the caller asks for
 * it. Write posts one job per picture, the job runs WriteFile, and its answer goes under the mutex
 * into the counts and the failure list. Finish waits for the jobs and then logs those failures;
 * the destructor does the same for what is left.
 */
#include "platform/render/ScreenshotWriter.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace pw {

// A queue length of 0 is raised to 1, so at least one picture can wait.
ScreenshotWriter::ScreenshotWriter(int threads, std::size_t maxQueued)
    : _threads(threads, std::max<std::size_t>(maxQueued, 1)) {}

ScreenshotWriter::~ScreenshotWriter() {
    // After this no job is running, so _failures is read without the lock.
    _threads.WaitIdle();
    for (const std::string& failure : _failures) {
        Log::Error(failure);
    }
}

void ScreenshotWriter::Write(std::shared_ptr<const Texture> picture, std::string file) {
    if (picture) {
        (void)picture->Pixels(); // pixels still to be made are made here, on the caller's thread
    }
    _threads.Post([this, picture = std::move(picture), file = std::move(file)] {
        // Nothing here logs: log sinks belong to the game's thread, so failures are kept for
        // Finish to report.
        std::string failure = WriteFile(picture.get(), file);
        std::lock_guard lock(_mutex);
        if (failure.empty()) {
            ++_written;
        } else {
            ++_failed;
            _failures.push_back("Renderer: no screenshot written to " + file + " (" + failure + ")");
        }
    });
}

void ScreenshotWriter::Finish() {
    _threads.WaitIdle();
    std::vector<std::string> failures;
    {
        std::lock_guard lock(_mutex);
        // Swapping empties the member, so each failure is logged once, and the logging below runs
        // without holding the lock. The Failed count stays as it is.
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

std::string ScreenshotWriter::WriteFile(const Texture* picture, const std::string& file) {
    if (picture == nullptr || picture->Pixels().empty()) {
        return "no pixels";
    }
    const std::vector<std::uint8_t>& pixels = picture->Pixels();
    std::vector<std::uint8_t> png = Texture::EncodePngPixels(pixels.data(), picture->Width(),
                                                             picture->Height(), picture->BytesPerPixel());
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) {
        // An error is not looked at here: without the folder the file cannot be opened, and the
        // write below reports that.
        std::filesystem::create_directories(parent, ec);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (png.empty()) {
        return "the pixels could not be compressed";
    }
    if (!out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
        return "the file cannot be written";
    }
    return {};
}

} // namespace pw
