#include "platform/render/ArtCache.h"

#include "platform/core/JobThreads.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

namespace pw {

namespace {

constexpr char kMagic[8] = {'P', 'W', 'A', 'R', 'T', '0', '0', '1'};

struct Header {
    char Magic[8];
    std::uint32_t Width;
    std::uint32_t Height;
};

std::atomic<int> g_backgroundDrawn{0};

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
    std::error_code ec;
    return Enabled() && std::filesystem::is_regular_file(std::filesystem::path(_dir) / (key + ".art"), ec);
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
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : description) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

bool ArtCache::Read(const std::string& key, Texture& texture) const {
    if (!Enabled() || texture.Format() != TextureFormat::RGBA8 || !texture.IsReadable()) {
        return false;
    }
    std::ifstream in(std::filesystem::path(_dir) / (key + ".art"), std::ios::binary);
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        !std::equal(std::begin(kMagic), std::end(kMagic), header.Magic) ||
        header.Width != static_cast<std::uint32_t>(texture.Width()) ||
        header.Height != static_cast<std::uint32_t>(texture.Height())) {
        return false;
    }
    std::vector<std::uint8_t> pixels(texture.Pixels().size());
    if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        return false;
    }
    texture.Pixels() = std::move(pixels);
    return true;
}

void ArtCache::Write(const std::string& key, const Texture& texture) const {
    if (!Enabled() || texture.Format() != TextureFormat::RGBA8 || !texture.IsReadable()) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(_dir, ec);
    std::filesystem::path target = std::filesystem::path(_dir) / (key + ".art");
    // A name of its own per writer: runs sharing the folder may draw the same picture at once.
    std::filesystem::path temporary = target.string() + "." + std::to_string(std::random_device{}()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        Header header{};
        std::copy(std::begin(kMagic), std::end(kMagic), header.Magic);
        header.Width = static_cast<std::uint32_t>(texture.Width());
        header.Height = static_cast<std::uint32_t>(texture.Height());
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(texture.Pixels().data()),
                  static_cast<std::streamsize>(texture.Pixels().size()));
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
    }
}

} // namespace pw
