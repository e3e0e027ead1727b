#pragma once

#include "platform/render/Texture.h"

#include <string>

namespace pw {

// Generated pictures kept on disk by the text that describes them, so that a later run (or
// another scene naming the same drawing) reads the pixels instead of drawing them again. A file
// is RGBA8 pixels behind a small header; it is written through a temporary file and a rename,
// so runs sharing the folder never read a half-written picture. A missing folder, a file of
// another size or a damaged one is a miss, never an error.
class ArtCache {
public:
    explicit ArtCache(std::string dir) : _dir(std::move(dir)) {}

    bool Enabled() const { return !_dir.empty(); }
    // A stable key (64-bit FNV-1a, hex) of a description; the description should carry the
    // drawing code's version, so that pictures drawn by older code are not served.
    static std::string KeyOf(const std::string& description);
    // Fills texture (already of the picture's size) from the cache; false on a miss.
    bool Read(const std::string& key, Texture& texture) const;
    void Write(const std::string& key, const Texture& texture) const;

private:
    std::string _dir;
};

} // namespace pw
