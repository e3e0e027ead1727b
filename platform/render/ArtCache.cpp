#include "platform/render/ArtCache.h"

#include "platform/core/Fnv.h"
#include "platform/core/JobThreads.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pw {

namespace {

namespace fs = std::filesystem;

// 002: the header carries a checksum of the pixels (001 files, without one, are misses).
constexpr char kMagic[8] = {'P', 'W', 'A', 'R', 'T', '0', '0', '2'};

struct Header {
    char Magic[8];
    std::uint32_t Width;
    std::uint32_t Height;
    std::uint64_t Checksum;
};

std::atomic<int> g_backgroundDrawn{0};
std::atomic<std::uint64_t> g_writes{0};

// Temporaries older than this were left by an earlier run.
const fs::file_time_type g_processStart = fs::file_time_type::clock::now();

// What a process knows of a cache folder: whether it has been tidied, and how many bytes of
// pictures it holds (counted then, and kept up to date by this process's writes).
struct FolderState {
    std::mutex Mutex;
    bool Prepared = false;
    std::uint64_t Bytes = 0;
};

FolderState& StateOf(const std::string& dir) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<FolderState>> folders;
    std::lock_guard lock(mutex);
    std::unique_ptr<FolderState>& state = folders[dir];
    if (!state) {
        state = std::make_unique<FolderState>();
    }
    return *state;
}

// A damaged entry is reported once in a run, however often it is read before it is replaced.
bool FirstReportOf(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    return reported.insert(path).second;
}

// A temporary KEY.art.PID-N.tmp (or an older KEY.art.RANDOM.tmp) that no live writer will finish.
bool StaleTemporary(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    std::size_t art = name.find(".art.");
    if (art == std::string::npos || !name.ends_with(".tmp")) {
        return false;
    }
    std::error_code ec;
    fs::file_time_type written = entry.last_write_time(ec);
    if (ec) {
        return false;
    }
    const bool older = written < g_processStart;
    const std::string middle = name.substr(art + 5, name.size() - art - 5 - 4);
    if (middle.find('-') == std::string::npos) {
        return older; // no writer named: only an earlier run can have left it
    }
    long pid = std::strtol(middle.c_str(), nullptr, 10);
    if (pid <= 0) {
        return older;
    }
    if (pid == static_cast<long>(::getpid())) {
        return older; // ours only if written since this process began
    }
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A few threads that draw missing pictures into the cache. They start with the first job; at
// the program's end the jobs still queued are run, so a first run leaves a whole cache behind.
JobThreads& Workers() {
    static JobThreads workers([] {
        unsigned cores = std::thread::hardware_concurrency();
        return static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u));
    }());
    return workers;
}

} // namespace

void ArtJob::Run() {
    {
        std::lock_guard lock(_mutex);
        if (_state != State::Queued) {
            return;
        }
        _state = State::Running;
    }
    std::function<void()> work = std::move(_work);
    work();
    {
        std::lock_guard lock(_mutex);
        _state = State::Done;
    }
    _finished.notify_all();
}

void ArtJob::Wait() {
    Run();
    std::unique_lock lock(_mutex);
    _finished.wait(lock, [this] { return _state == State::Done; });
}

bool ArtJob::Done() const {
    std::lock_guard lock(_mutex);
    return _state == State::Done;
}

bool ArtCache::Has(const std::string& key) const {
    if (!Enabled()) {
        return false;
    }
    Prepare();
    std::error_code ec;
    return fs::is_regular_file(fs::path(_dir) / (key + ".art"), ec);
}

void ArtCache::Prepare() const {
    FolderState& state = StateOf(_dir);
    std::lock_guard lock(state.Mutex);
    if (state.Prepared) {
        return;
    }
    state.Prepared = true;
    std::uint64_t bytes = 0;
    std::error_code ec;
    for (fs::directory_iterator it(_dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (StaleTemporary(*it)) {
            fs::remove(it->path(), ignored);
        } else if (it->path().extension() == ".art" && it->is_regular_file(ignored)) {
            bytes += it->file_size(ignored);
        }
    }
    state.Bytes = bytes;
    if (state.Bytes > _maxBytes) {
        Shrink({});
    }
}

void ArtCache::Shrink(const std::string& keep) const {
    struct Entry {
        fs::file_time_type Used;
        std::uint64_t Bytes;
        fs::path Path;
    };
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(_dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (it->path().extension() != ".art" || !it->is_regular_file(ignored)) {
            continue;
        }
        Entry e{it->last_write_time(ignored), it->file_size(ignored), it->path()};
        total += e.Bytes;
        if (e.Path.filename() != keep) {
            entries.push_back(std::move(e));
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Used < b.Used; });
    for (const Entry& e : entries) {
        if (total <= _maxBytes) {
            break;
        }
        std::error_code ignored;
        if (fs::remove(e.Path, ignored)) {
            total -= e.Bytes;
        }
    }
    StateOf(_dir).Bytes = total;
}

std::shared_ptr<ArtJob> ArtCache::DrawInBackground(const std::string& key, int width, int height,
                                                   std::function<void(Texture&)> draw) const {
    ArtCache cache = *this;
    auto job = std::make_shared<ArtJob>([cache, key, width, height, draw = std::move(draw)] {
        std::shared_ptr<Texture> texture = Texture::Create(width, height);
        if (!texture) {
            return;
        }
        draw(*texture);
        cache.Write(key, *texture);
        ++g_backgroundDrawn;
    });
    Workers().Post([job] { job->Run(); });
    return job;
}

int ArtCache::BackgroundDrawn() {
    return g_backgroundDrawn.load();
}

std::string ArtCache::KeyOf(const std::string& description) {
    return HexKeyOf(description);
}

std::uint64_t ArtCache::Checksum(const std::vector<std::uint8_t>& pixels) {
    // FNV-1a over eight bytes at a time: every byte changes the sum, and a picture of megabytes
    // is summed in about a millisecond.
    std::uint64_t h = 1469598103934665603ull;
    std::size_t i = 0;
    for (; i + 8 <= pixels.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, pixels.data() + i, 8);
        h = (h ^ word) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (; i < pixels.size(); ++i) {
        h = (h ^ pixels[i]) * 1099511628211ull;
    }
    return h ^ pixels.size();
}

bool ArtCache::Read(const std::string& key, Texture& texture) const {
    if (!Enabled() || texture.Format() != TextureFormat::RGBA8 || !texture.IsReadable()) {
        return false;
    }
    Prepare();
    const fs::path path = fs::path(_dir) / (key + ".art");
    std::ifstream in(path, std::ios::binary);
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        !std::equal(std::begin(kMagic), std::end(kMagic), header.Magic) ||
        header.Width != static_cast<std::uint32_t>(texture.Width()) ||
        header.Height != static_cast<std::uint32_t>(texture.Height())) {
        return false;
    }
    auto damaged = [&](const char* why) {
        if (FirstReportOf(path.string())) {
            Log::Warning("Art cache: " + path.string() + " is damaged (" + why +
                         "); the picture is drawn again and the entry replaced");
        }
        return false;
    };
    std::vector<std::uint8_t> pixels(texture.Pixels().size());
    if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        return damaged("its length does not match its picture");
    }
    if (Checksum(pixels) != header.Checksum) {
        return damaged("its checksum does not match its pixels");
    }
    texture.Pixels() = std::move(pixels);
    // Marked used, so that the least recently used pictures are the first to go.
    std::error_code ec;
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    return true;
}

void ArtCache::Write(const std::string& key, const Texture& texture) const {
    if (!Enabled() || texture.Format() != TextureFormat::RGBA8 || !texture.IsReadable()) {
        return;
    }
    std::error_code ec;
    fs::create_directories(_dir, ec);
    Prepare();
    const fs::path target = fs::path(_dir) / (key + ".art");
    // A name of its own per writer: runs sharing the folder may draw the same picture at once,
    // and the process id tells a later run whether its writer is still alive.
    const fs::path temporary =
        target.string() + "." + std::to_string(::getpid()) + "-" + std::to_string(++g_writes) + ".tmp";
    Header header{};
    std::copy(std::begin(kMagic), std::end(kMagic), header.Magic);
    header.Width = static_cast<std::uint32_t>(texture.Width());
    header.Height = static_cast<std::uint32_t>(texture.Height());
    header.Checksum = Checksum(texture.Pixels());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    // Flushed before the rename: after a power loss the name never points at pixels not yet
    // on the disk.
    bool written = WriteAll(fd, &header, sizeof header) &&
                   WriteAll(fd, texture.Pixels().data(), texture.Pixels().size()) && ::fsync(fd) == 0;
    bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        fs::remove(temporary, ec);
        return;
    }
    std::uint64_t replaced = 0;
    if (fs::is_regular_file(target, ec)) {
        replaced = fs::file_size(target, ec);
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return;
    }
    FolderState& state = StateOf(_dir);
    std::lock_guard lock(state.Mutex);
    state.Bytes = state.Bytes - std::min(state.Bytes, replaced) + sizeof header + texture.Pixels().size();
    if (state.Bytes > _maxBytes) {
        Shrink(target.filename().string());
    }
}

} // namespace pw
