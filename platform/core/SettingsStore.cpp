#include "platform/core/SettingsStore.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pw {

namespace fs = std::filesystem;

SettingsStore::SettingsStore(std::string path) : _path(std::move(path)) {
    if (!_path.empty()) {
        LoadFile();
    }
}

std::string SettingsStore::DefaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config != nullptr && *config != '\0') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : ".") + "/.config";
    }
    return base + "/panelworks/settings.json";
}

void SettingsStore::LoadFile() {
    std::ifstream in(_path);
    if (!in) {
        return; // first run
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();
    nlohmann::json data = nlohmann::json::parse(buffer.str(), nullptr, false);
    bool valid = data.is_object();
    std::map<std::string, Entry> values;
    if (valid) {
        for (auto it = data.begin(); it != data.end() && valid; ++it) {
            const nlohmann::json& entry = it.value();
            if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) {
                valid = false;
                break;
            }
            const std::string type = entry["type"].is_string() ? entry["type"].get<std::string>() : "";
            const nlohmann::json& value = entry["value"];
            if (type == "int" && value.is_number_integer()) {
                values[it.key()] = value.get<int>();
            } else if (type == "float" && value.is_number()) {
                values[it.key()] = value.get<float>();
            } else if (type == "string" && value.is_string()) {
                values[it.key()] = value.get<std::string>();
            } else {
                valid = false;
            }
        }
    }
    if (!valid) {
        std::string aside = _path + ".corrupt";
        std::error_code ec;
        fs::rename(_path, aside, ec);
        Log::Warning("Settings store " + _path + " is corrupt; moved it to " + aside +
                     " and started with defaults");
        return;
    }
    _values = std::move(values);
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return fallback;
    }
    if (const int* v = std::get_if<int>(&it->second)) {
        return *v;
    }
    return fallback;
}

float SettingsStore::GetFloat(const std::string& key, float fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return fallback;
    }
    if (const float* v = std::get_if<float>(&it->second)) {
        return *v;
    }
    return fallback;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return fallback;
    }
    if (const std::string* v = std::get_if<std::string>(&it->second)) {
        return *v;
    }
    return fallback;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    _values[key] = value;
    _dirty = true;
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    _values[key] = value;
    _dirty = true;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    _values[key] = value;
    _dirty = true;
}

bool SettingsStore::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

void SettingsStore::DeleteKey(const std::string& key) {
    if (_values.erase(key) != 0) {
        _dirty = true;
    }
}

void SettingsStore::DeleteAll() {
    _values.clear();
    _dirty = true;
}

bool SettingsStore::SaveIfChanged() {
    return _dirty ? Save() : true;
}

bool SettingsStore::Save() {
    if (_path.empty()) {
        _dirty = false;
        return true;
    }
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [key, entry] : _values) {
        if (const int* i = std::get_if<int>(&entry)) {
            data[key] = {{"type", "int"}, {"value", *i}};
        } else if (const float* f = std::get_if<float>(&entry)) {
            data[key] = {{"type", "float"}, {"value", *f}};
        } else {
            data[key] = {{"type", "string"}, {"value", std::get<std::string>(entry)}};
        }
    }
    std::error_code ec;
    fs::path target(_path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
    }
    std::string temp = _path + ".tmp";
    std::string text = data.dump(2) + "\n";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    bool ok = file != nullptr;
    if (ok) {
        ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        ok = std::fflush(file) == 0 && ok;
        ok = fsync(fileno(file)) == 0 && ok;
        ok = std::fclose(file) == 0 && ok;
    }
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        Log::Warning("Could not save the settings store to " + _path + "; the previous file is kept");
        return false;
    }
    _dirty = false;
    return true;
}

} // namespace pw
