/*
 * Stores texture pixels as files named by a hash of their description, and loads them back. KeyOf
 * turns the description into the file name, Read fills a texture whose size the caller has already
 * set, and Write saves pixels for a later Read. Both skip the disk when the folder name is empty,
 * or the texture is not RGBA8 or not readable. Write reports no failure, so a picture that could
 * not be saved simply misses next time.
 */
#include "platform/render/ArtCache.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace pw {

namespace {

constexpr char kMagic[8] = {'P', 'W', 'A', 'R', 'T', '0', '0', '1'};

// Copied to and from disk as raw memory, so the numbers are in the machine's own byte order.
struct Header {
    char Magic[8];
    std::uint32_t Width;
    std::uint32_t Height;
};

} // namespace

std::string ArtCache::KeyOf(const std::string& description) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : description) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen zero-padded hex digits and the terminator, so every key has the same length.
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
    // Pixels land in a buffer first, so the texture keeps its old ones when the file is too short
    // or has bytes left over.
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
        // After a failed write only the temporary is removed; a picture already stored under the
        // key stays.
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
