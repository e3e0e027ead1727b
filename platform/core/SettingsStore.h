#pragma once

#include <map>
#include <string>
#include <variant>

namespace pw {

// Integer, float and text values by key, kept in memory and persisted as JSON. Every save writes
// a temporary file, flushes it and renames it over the old one, so a crash or a full disk never
// leaves a half-written store. A corrupt file is moved aside with a warning and the store starts
// empty. Changes are saved at the end of the frame in which they were made, and by Save().
class SettingsStore {
public:
    // An empty path keeps the store in memory only.
    explicit SettingsStore(std::string path = {});

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the store to disk now; false (with a warning, old file intact) when it cannot.
    bool Save();
    bool SaveIfChanged();
    bool IsDirty() const { return _dirty; }
    const std::string& FilePath() const { return _path; }

    // The default store file: $XDG_CONFIG_HOME/panelworks/settings.json, or ~/.config/...
    static std::string DefaultPath();

private:
    void LoadFile();
    using Entry = std::variant<int, float, std::string>;
    std::string _path;
    std::map<std::string, Entry> _values;
    bool _dirty = false;
};

} // namespace pw
