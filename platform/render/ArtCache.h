#pragma once

#include "platform/render/Texture.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pw {

// A piece of work run once, by a worker thread or by whoever waits for it first.
class ArtJob {
public:
    explicit ArtJob(std::function<void()> work) : _work(std::move(work)) {}
    // Runs the work unless it has started already; then returns at once.
    void Run();
    // Returns once the work is done: runs it here when nobody has started it yet.
    void Wait();
    bool Done() const;

private:
    enum class State { Queued, Running, Done };
    mutable std::mutex _mutex;
    std::condition_variable _finished;
    State _state = State::Queued;
    std::function<void()> _work;
};

// Generated pictures kept on disk by the text that describes them, so that a later run (or
// another scene naming the same drawing) reads the pixels instead of drawing them again. A file
// is RGBA8 pixels behind a small header with a checksum of them; it is written through a
// temporary file of the writing process's own (KEY.art.PID-N.tmp), flushed and renamed, so runs
// sharing the folder never read a half-written picture. A missing folder, a file of another size
// or of an older format is a miss, never an error; a damaged one (its checksum or its length
// does not match) is a miss with one warning per entry in a run, and the picture drawn again
// replaces it.
//
// The folder is kept within MaxBytes: a picture read is marked used (its file time), and when
// the pictures pass the bound the least recently used go first. The first use of a folder in a
// process also clears the temporaries that runs killed while writing left behind (older than
// this process and not a live process's).
class ArtCache {
public:
    // Bytes of pictures a folder holds at most, by default.
    static constexpr std::uint64_t DefaultMaxBytes = 512ull * 1024 * 1024;

    explicit ArtCache(std::string dir, std::uint64_t maxBytes = DefaultMaxBytes)
        : _dir(std::move(dir)), _maxBytes(maxBytes) {}

    bool Enabled() const { return !_dir.empty(); }
    // A stable key (64-bit FNV-1a, hex) of a description; the description should carry the
    // drawing code's version, so that pictures drawn by older code are not served.
    static std::string KeyOf(const std::string& description);
    // Fills texture (already of the picture's size) from the cache; false on a miss.
    bool Read(const std::string& key, Texture& texture) const;
    void Write(const std::string& key, const Texture& texture) const;
    // True when a picture is kept under key (its size and contents are checked by Read).
    bool Has(const std::string& key) const;
    // Draws a picture of that size (draw fills a clear RGBA8 texture) into the cache under key
    // on one of a few worker threads, while the caller goes on; wait on the job before reading
    // key. The work is self-contained: it keeps what it needs even after the caller is gone,
    // and jobs still queued when the program ends are finished before it exits.
    std::shared_ptr<ArtJob> DrawInBackground(const std::string& key, int width, int height,
                                             std::function<void(Texture&)> draw) const;
    // How many pictures DrawInBackground has drawn in this process (for tests and measuring).
    static int BackgroundDrawn();
    // The checksum an entry keeps of its pixels.
    static std::uint64_t Checksum(const std::vector<std::uint8_t>& pixels);
    // Once per folder and process (every other call does it on first use; a run calls it at its
    // start): clears left-over temporaries and counts what the folder holds, then keeps it
    // within the bound.
    void Prepare() const;

private:
    // Removes the least recently used pictures until the folder is within the bound, sparing
    // keep (just written).
    void Shrink(const std::string& keep) const;

    std::string _dir;
    std::uint64_t _maxBytes;
};

} // namespace pw
