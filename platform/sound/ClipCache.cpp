/*
 * Looks up 16-bit clip samples by a text key, first in a table shared by the whole process and
 * then in a folder of files. A lookup that finds a live clip in the table never touches the disk;
 * otherwise the file is read, checked and entered in the table for the next caller. Storing goes
 * the other way, table first and file second, so a failed write still leaves the clip shareable in
 * memory. File problems are not reported: a bad read is a miss and a bad write leaves no new file
 * under the key.
 */
#include "platform/sound/ClipCache.h"

#include "platform/core/Fnv.h"

#include "platform/sound/VoiceMixer.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <unordered_map>

namespace pw {

namespace {

constexpr char kMagic[8] = {'P', 'W', 'C', 'L', 'I', 'P', '0', '1'};

// Written and read as raw bytes, so field order and sizes are the file format: 32 bytes in the
// machine's own byte order, with the samples right behind.
struct Header {
    char Magic[8];
    std::uint32_t SampleRate;
    std::uint32_t Channels;
    std::uint64_t Frames;
    std::uint64_t Checksum;
};

// Longer than any clip a recipe may make (600 s of stereo at 192 kHz is about 230 M samples).
constexpr std::uint64_t MaxSamples = 256ull << 20;

// FNV-1a over 64-bit words (four samples a step): a damaged or cut file shows, at a fraction of
// the cost of a step a byte.
std::uint64_t Checksum(const std::int16_t* samples, std::size_t count) {
    std::uint64_t h = 1469598103934665603ull ^ count;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint64_t word = 0;
        std::memcpy(&word, samples + i, sizeof word);
        h ^= word;
        h *= 1099511628211ull;
    }
    // The last one to three samples go in singly: 10 samples make two words and two single steps.
    // The cast keeps a negative sample to its low 16 bits instead of sign-extending it over the
    // whole hash.
    for (; i < count; ++i) {
        h ^= static_cast<std::uint16_t>(samples[i]);
        h *= 1099511628211ull;
    }
    return h;
}

// Weak pointers, so the table never keeps samples alive by itself.
struct Memory {
    std::mutex Mutex;
    std::unordered_map<std::string, std::weak_ptr<const sound::ClipData>> Clips;
};

// One table serves every ClipCache, whatever its folder, so a key can be found here though another
// instance stored it.
Memory& Kept() {
    static Memory memory;
    return memory;
}

std::atomic<int> g_diskReads{0};

} // namespace

std::string ClipCache::KeyOf(const std::string& description) {
    return HexKeyOf(description);
}

int ClipCache::DiskReads() {
    return g_diskReads.load();
}

std::string ClipCache::FileOf(const std::string& key) const {
    return _dir.empty() ? std::string() : (std::filesystem::path(_dir) / (key + ".clip")).string();
}

// The lock is not held during the disk read. Two threads missing the same key may both read the
// file; each gets valid samples and the later one's entry stays.
std::shared_ptr<const sound::ClipData> ClipCache::Find(const std::string& key) const {
    Memory& memory = Kept();
    {
        std::lock_guard lock(memory.Mutex);
        auto it = memory.Clips.find(key);
        if (it != memory.Clips.end()) {
            if (auto data = it->second.lock()) {
                return data;
            }
        }
    }
    std::shared_ptr<const sound::ClipData> data = Read(key);
    if (data) {
        ++g_diskReads;
        std::lock_guard lock(memory.Mutex);
        memory.Clips[key] = data;
    }
    return data;
}

void ClipCache::Keep(const std::string& key, const std::shared_ptr<const sound::ClipData>& data) const {
    if (!data) {
        return;
    }
    {
        Memory& memory = Kept();
        std::lock_guard lock(memory.Mutex);
        // Entries whose clips are all gone are dropped now and then, so the table stays small.
        if (memory.Clips.size() > 256) {
            // Only expired entries go, so the table can stay above 256 while more clips than that
            // are in use.
            std::erase_if(memory.Clips, [](const auto& entry) { return entry.second.expired(); });
        }
        memory.Clips[key] = data;
    }
    Write(key, *data);
}

std::shared_ptr<const sound::ClipData> ClipCache::Read(const std::string& key) const {
    if (_dir.empty()) {
        return nullptr;
    }
    std::ifstream in(FileOf(key), std::ios::binary);
    Header header{};
    // Channels is checked before it divides. Dividing the limit, rather than multiplying Frames,
    // cannot overflow: stereo allows 268435456 / 2 = 134217728 frames.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        !std::equal(std::begin(kMagic), std::end(kMagic), header.Magic) || header.SampleRate < 1000 ||
        header.SampleRate > 384000 || (header.Channels != 1 && header.Channels != 2) ||
        header.Frames > MaxSamples / header.Channels) {
        return nullptr;
    }
    auto data = std::make_shared<sound::ClipData>();
    data->SampleRate = static_cast<int>(header.SampleRate);
    data->Channels = static_cast<int>(header.Channels);
    data->Frames = static_cast<std::int64_t>(header.Frames);
    data->Samples.resize(static_cast<std::size_t>(header.Frames * header.Channels));
    auto bytes = static_cast<std::streamsize>(data->Samples.size() * sizeof(std::int16_t));
    // Bytes left over after the samples make the file a miss too, just as too few do.
    if (!in.read(reinterpret_cast<char*>(data->Samples.data()), bytes) ||
        in.peek() != std::char_traits<char>::eof() ||
        Checksum(data->Samples.data(), data->Samples.size()) != header.Checksum) {
        return nullptr;
    }
    return data;
}

void ClipCache::Write(const std::string& key, const sound::ClipData& data) const {
    if (_dir.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(_dir, ec);
    std::filesystem::path target = FileOf(key);
    // A name of its own per writer: runs sharing the folder may make the same clip at once.
    std::filesystem::path temporary = target.string() + "." + std::to_string(std::random_device{}()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        Header header{};
        std::copy(std::begin(kMagic), std::end(kMagic), header.Magic);
        header.SampleRate = static_cast<std::uint32_t>(data.SampleRate);
        header.Channels = static_cast<std::uint32_t>(data.Channels);
        header.Frames = static_cast<std::uint64_t>(data.Frames);
        header.Checksum = Checksum(data.Samples.data(), data.Samples.size());
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(data.Samples.data()),
                  static_cast<std::streamsize>(data.Samples.size() * sizeof(std::int16_t)));
        // Flushing before the test brings out errors from bytes still buffered, such as a full
        // disk. An unopened file also ends here.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    // The inner block has closed the stream by now, and both names lie in the same folder, so the
    // rename moves no data between file systems.
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
    }
}

} // namespace pw
