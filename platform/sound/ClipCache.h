#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace pw {

namespace sound {
struct ClipData;
}

// Samples made from a description (GeneratedClip), kept by the text that describes them: in
// memory while any clip holds them, and on disk in a folder of their own (beside the art cache),
// so a scene loaded again or a later run reads the samples instead of making them again.
// A file is 16-bit samples behind a small header that carries a checksum of them; a missing
// folder, a short file, another format or a checksum that does not match is a miss, never an
// error. Files are written through a temporary file and a rename, so runs sharing the folder
// never read a half-written one. Used from the game thread; the memory part is locked, so
// another thread may use it too.
class ClipCache {
public:
    // dir: the folder of the files; empty keeps clips in memory only.
    explicit ClipCache(std::string dir) : _dir(std::move(dir)) {}

    // A stable key (64-bit FNV-1a, hex) of a description.
    static std::string KeyOf(const std::string& description);
    // The samples kept under key, from memory or from disk; nullptr on a miss.
    std::shared_ptr<const sound::ClipData> Find(const std::string& key) const;
    // Keeps data under key in memory (while someone holds it) and on disk.
    void Keep(const std::string& key, const std::shared_ptr<const sound::ClipData>& data) const;

    // The file kept under key (empty without a folder), for tests that damage one.
    std::string FileOf(const std::string& key) const;
    // How many clips have been read from disk since the process started (for tests and
    // measuring).
    static int DiskReads();

private:
    std::shared_ptr<const sound::ClipData> Read(const std::string& key) const;
    void Write(const std::string& key, const sound::ClipData& data) const;
    std::string _dir;
};

} // namespace pw
