#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace pw {

class StoreFileSystem;

// Integer, float and text values by key, kept in memory and persisted as JSON.
//
// Every save writes a temporary file of its own name, flushes it to disk, renames it over the old
// one and flushes the folder, so a crash, a power loss or a full disk leaves either the old or the
// new file, never a mix. Changes are saved at the end of the frame in which they were made
// (SaveIfChanged, once a frame), and by Save().
//
// A failed save keeps the previous file, returns false and logs one warning for the whole run of
// failures; the store stays changed and SaveIfChanged tries again after a back-off (30 frames,
// doubling up to 1800) or at once after the next change. A regular file that is not a store is
// moved aside (settings.json.corrupt, then .corrupt.1, ...) and the store starts empty; an entry
// of the wrong type or out of range is dropped with a warning naming its key, the other keys are
// kept, and a copy of the file is kept aside the same way.
//
// Only a missing file is a first run. A file that cannot be read (no permission, an I/O error),
// one larger than MaxFileBytes, or a path that is a folder, a device or a FIFO is reported once
// with the path and the reason, and kept as it is: the store starts empty, works in memory for
// the run, and never writes to that path (Save returns false, without a further warning).
class SettingsStore {
public:
    // An empty path keeps the store in memory only. files: the file operations saves (and setting
    // a corrupt file aside) go through; nullptr: the system's.
    explicit SettingsStore(std::string path = {}, std::shared_ptr<StoreFileSystem> files = nullptr);
    ~SettingsStore();

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int value);
    // A value that is not finite (NaN, infinity) is refused with a warning: false, the key keeps
    // what it had.
    bool SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the store to disk now; false (the old file intact) when it cannot.
    bool Save();
    // Saves when changed and not waiting out a back-off; false while the last save failed.
    bool SaveIfChanged();
    bool IsDirty() const { return _dirty; }
    // The last save failed and no save has succeeded since.
    bool SaveFailing() const { return _failing; }
    // The file could not be read at start and is left as it is: nothing is saved in this run.
    bool KeepsFile() const { return _keepFile; }
    const std::string& FilePath() const { return _path; }

    // The file operations saves go through (tests make them fail); nullptr: the system's.
    void SetFileSystem(std::shared_ptr<StoreFileSystem> files);

    // The default store file: $XDG_CONFIG_HOME/panelworks/settings.json, or ~/.config/...
    static std::string DefaultPath();

    // SaveIfChanged calls skipped after the first failure, and the most after later ones.
    static constexpr int FirstBackoff = 30;
    static constexpr int MaxBackoff = 1800;
    // The largest store file read, in bytes; a larger one is reported and kept, never read.
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;

private:
    void LoadFile();
    // The whole file into text; false for a first run or (reported, see KeepFile) a file that
    // cannot be read.
    bool ReadWholeFile(std::string& text);
    void KeepFile(const std::string& why);
    void RemoveStaleTemporaries();
    // Moves (or, when keep is set, copies) the file to the first free .corrupt name; empty when
    // that failed.
    std::string SetAside(bool keep);
    void Changed();
    bool WriteFile(std::string& failedStep);
    using Entry = std::variant<int, float, std::string>;
    std::string _path;
    std::map<std::string, Entry> _values;
    std::shared_ptr<StoreFileSystem> _files;
    bool _dirty = false;
    bool _keepFile = false;
    bool _failing = false;
    bool _changedSinceFailure = false;
    int _backoff = 0; // current back-off, in SaveIfChanged calls
    int _waiting = 0; // calls still to skip
};

} // namespace pw
