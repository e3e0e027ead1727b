/*
 * Loads typed settings from a JSON file when the store is constructed, serves them from an
 * in-memory map and writes the whole map back on a save. Loading first clears leftover temporary
 * files, then decides whether the file is missing, unreadable, corrupt or partly usable. An
 * unreadable file sets _keepFile, which blocks saving for the life of the store. Setters only
 * change the map and mark it dirty; SaveIfChanged, meant to be called once a frame, decides when
 * to call Save, which also keeps the back-off state after failures.
 */
#include "platform/core/SettingsStore.h"

#include "platform/core/Log.h"
#include "platform/core/StoreFileSystem.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

namespace fs = std::filesystem;

namespace {
// Saves of every store in this process, so temporary names never repeat.
std::atomic<std::uint64_t> g_saves{0};
} // namespace

// A null files is replaced by a default one here and in SetFileSystem, so _files is never null.
// Loading happens only here, so a file system set later affects saves alone.
SettingsStore::SettingsStore(std::string path, std::shared_ptr<StoreFileSystem> files)
    : _path(std::move(path)), _files(files ? std::move(files) : std::make_shared<StoreFileSystem>()) {
    if (!_path.empty()) {
        LoadFile();
    }
}

// Nothing is saved here: changes made since the last successful save are lost unless the owner
// saves first.
SettingsStore::~SettingsStore() = default;

void SettingsStore::SetFileSystem(std::shared_ptr<StoreFileSystem> files) {
    _files = files ? std::move(files) : std::make_shared<StoreFileSystem>();
}

std::string SettingsStore::DefaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // An empty variable counts as unset. With HOME missing too, the path becomes relative:
    // ./.config/panelworks/settings.json.
    if (config != nullptr && *config != '\0') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : ".") + "/.config";
    }
    return base + "/panelworks/settings.json";
}

// Tries .corrupt, then .corrupt.1 up to .corrupt.999, and gives up with an empty string when none
// is free. A name whose existence cannot be determined counts as taken. The first free name is the
// only one tried: if the copy or rename fails, no further name is used.
std::string SettingsStore::SetAside(bool keep) {
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        std::string aside = _path + ".corrupt" + (n == 0 ? std::string() : "." + std::to_string(n));
        if (fs::exists(aside, ec) || ec) {
            continue; // an earlier backup is never overwritten
        }
        if (keep) {
            fs::copy_file(_path, aside, fs::copy_options::none, ec);
            return ec ? std::string() : aside;
        }
        return _files->Rename(_path, aside) ? aside : std::string();
    }
    return {};
}

void SettingsStore::RemoveStaleTemporaries() {
    // A save killed half-way leaves its temporary file; its process is gone, so nobody else will.
    fs::path target(_path);
    std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) {
            continue;
        }
        // For settings.json.tmp-4242-7, strtol stops at the second dash and gives 4242. Signal 0
        // sends nothing and only asks whether the process exists; ESRCH alone means it does not,
        // so a process of another user (EPERM) keeps its file. The pid > 0 test matters because
        // kill treats 0 and negative numbers as process groups.
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

// why is placed right after the path in the message, so it must read on from there, as in "is a
// folder". The flag is never cleared; Save and SaveIfChanged both check it.
void SettingsStore::KeepFile(const std::string& why) {
    _keepFile = true;
    Log::Warning("Settings store " + _path + " " + why +
                 "; playing with defaults, and nothing is written to it in this run");
}

bool SettingsStore::ReadWholeFile(std::string& text) {
    // Looked at before it is opened: a FIFO would wait for a writer and a device never ends, and
    // only a file of our own making is ever moved aside as corrupt.
    struct stat info {};
    if (::stat(_path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            KeepFile("could not be read (" + std::string(std::strerror(errno)) + ")");
        }
        return false; // ENOENT: a first run
    }
    auto notAFile = [](mode_t mode) -> std::string {
        return S_ISDIR(mode)                    ? "is a folder, not a settings file"
               : S_ISFIFO(mode)                 ? "is a FIFO, not a settings file"
               : S_ISCHR(mode) || S_ISBLK(mode) ? "is a device, not a settings file"
                                                : "is not a regular file";
    };
    if (!S_ISREG(info.st_mode)) {
        KeepFile(notAFile(info.st_mode));
        return false;
    }
    const std::string tooLarge =
        "is too large for a settings store (more than " + std::to_string(MaxFileBytes) + " bytes)";
    if (static_cast<std::uint64_t>(info.st_size) > MaxFileBytes) {
        KeepFile(tooLarge);
        return false;
    }
    int file = _files->OpenToRead(_path);
    if (file < 0) {
        if (errno == ENOENT) {
            return false; // gone since it was looked at: a first run all the same
        }
        KeepFile("could not be read (" + std::string(std::strerror(errno)) + ")");
        return false;
    }
    // The file opened is the one looked at only if it is still a regular file.
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(file);
        KeepFile(notAFile(info.st_mode));
        return false;
    }
    text.clear();
    char chunk[16384];
    for (;;) {
        long n = _files->Read(file, chunk, sizeof chunk);
        if (n < 0) {
            // Taken before close, which may change errno.
            std::string reason = std::strerror(errno);
            ::close(file);
            KeepFile("could not be read (" + reason + ")");
            return false;
        }
        if (n == 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(n));
        // Checked again while reading because the file may grow after its size was looked at. A
        // file of exactly MaxFileBytes (1048576) is accepted, one byte more is not.
        if (text.size() > MaxFileBytes) {
            ::close(file);
            KeepFile(tooLarge);
            return false;
        }
    }
    ::close(file);
    return true;
}

void SettingsStore::LoadFile() {
    RemoveStaleTemporaries();
    std::string text;
    if (!ReadWholeFile(text)) {
        return;
    }
    // The false turns exceptions off: bad text gives a discarded value, which is not an object.
    // Empty files and valid JSON of another kind, such as a list, therefore take the same path as
    // broken text.
    nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
    if (!data.is_object()) {
        std::string aside = SetAside(false);
        if (aside.empty()) {
            Log::Warning("Settings store " + _path +
                         " is corrupt and could not be moved aside; started with defaults, and the next "
                         "save replaces it");
        } else {
            Log::Warning("Settings store " + _path + " is corrupt; moved it to " + aside +
                         " and started with defaults");
        }
        return;
    }
    std::map<std::string, Entry> values;
    std::string dropped;
    for (auto it = data.begin(); it != data.end(); ++it) {
        const nlohmann::json& entry = it.value();
        const nlohmann::json* type = entry.is_object() && entry.contains("type") ? &entry["type"] : nullptr;
        const nlohmann::json* value =
            entry.is_object() && entry.contains("value") ? &entry["value"] : nullptr;
        std::string kind = type != nullptr && type->is_string() ? type->get<std::string>() : "";
        bool good = false;
        if (value == nullptr) {
            good = false;
        } else if (kind == "int" && value->is_number_integer()) {
            // Read wide, so a number beyond an int is refused instead of wrapping.
            bool fits = value->is_number_unsigned()
                            ? value->get<std::uint64_t>() <=
                                  static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                            : value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  value->get<std::int64_t>() <= std::numeric_limits<int>::max();
            // 3000000000 is above 2147483647, so it does not fit and the key is dropped below.
            if (fits) {
                values[it.key()] = static_cast<int>(value->get<std::int64_t>());
                good = true;
            }
        } else if (kind == "float" && value->is_number()) {
            double v = value->get<double>();
            if (std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())) {
                values[it.key()] = static_cast<float>(v);
                good = true;
            }
        } else if (kind == "string" && value->is_string()) {
            values[it.key()] = value->get<std::string>();
            good = true;
        }
        if (!good) {
            Log::Warning("Settings store " + _path + ": key \"" + it.key() +
                         "\" is not an int, float or string in range; it is dropped");
            dropped += dropped.empty() ? it.key() : ", " + it.key();
        }
    }
    // The file is copied, not moved, since its good entries are still in use. The next save writes
    // only the kept entries, so the copy is what preserves the dropped ones. Loading does not mark
    // the store dirty, so that save waits for a change.
    if (!dropped.empty()) {
        std::string aside = SetAside(true);
        if (!aside.empty()) {
            Log::Warning("Settings store " + _path + ": a copy as it was is kept in " + aside);
        }
    }
    _values = std::move(values);
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return fallback;
    }
    // Types are not converted: a key that holds the float 2.0 gives the fallback here, just like a
    // missing key. The other getters work the same way.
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

void SettingsStore::Changed() {
    _dirty = true;
    _changedSinceFailure = true;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    _values[key] = value;
    Changed();
}

bool SettingsStore::SetFloat(const std::string& key, float value) {
    // JSON has no NaN or infinity; the library would write null, and the next load would drop the
    // key.
    if (!std::isfinite(value)) {
        Log::Warning("Settings store: \"" + key + "\" cannot hold " + std::to_string(value) +
                     "; it keeps its value");
        return false;
    }
    _values[key] = value;
    Changed();
    return true;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    _values[key] = value;
    Changed();
}

bool SettingsStore::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

void SettingsStore::DeleteKey(const std::string& key) {
    // Deleting a missing key does not mark the store dirty, so it causes no save.
    if (_values.erase(key) != 0) {
        Changed();
    }
}

void SettingsStore::DeleteAll() {
    _values.clear();
    Changed();
}

bool SettingsStore::SaveIfChanged() {
    if (!_dirty) {
        return true;
    }
    if (_keepFile) {
        return false;
    }
    // Only an unchanged store waits. After a first failure _waiting is 30, so the next 30 calls
    // return false and the 31st saves. A new change skips the rest of the wait, and a direct call
    // to Save ignores it.
    if (_failing && !_changedSinceFailure && _waiting > 0) {
        --_waiting;
        return false;
    }
    return Save();
}

bool SettingsStore::WriteFile(std::string& failedStep) {
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [key, entry] : _values) {
        if (const int* i = std::get_if<int>(&entry)) {
            data[key] = {{"type", "int"}, {"value", *i}};
        } else if (const float* f = std::get_if<float>(&entry)) {
            // The float is widened to double exactly, so it reads back unchanged: 0.1f is written
            // as 0.10000000149011612, and casting that to float on load gives 0.1f again.
            data[key] = {{"type", "float"}, {"value", *f}};
        } else {
            data[key] = {{"type", "string"}, {"value", std::get<std::string>(entry)}};
        }
    }
    // Bytes that are not UTF-8 are replaced rather than making the dump throw.
    std::string text = data.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    fs::path target(_path);
    std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, creating the temporary file fails
    // and is reported.
    fs::create_directories(folder, ec);
    // A name of its own: two games running at once never write into each other's file.
    std::string temp = _path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++g_saves);
    int file = _files->Create(temp);
    if (file < 0) {
        failedStep = "create " + temp;
        return false;
    }
    bool written = _files->Write(file, text.data(), text.size());
    // A failed write skips the flush, but Close runs in either case so the descriptor is not
    // leaked. Its result counts too, as some file systems report write errors only then.
    bool synced = written && _files->Sync(file);
    bool closed = _files->Close(file);
    if (!written || !synced || !closed) {
        failedStep = !written ? "write " + temp : !synced ? "flush " + temp : "close " + temp;
        _files->Remove(temp);
        return false;
    }
    // Comes after the flush, so the final name never refers to data that has not reached the disk.
    // The temporary file sits beside the target because a rename cannot cross file systems.
    if (!_files->Rename(temp, _path)) {
        failedStep = "rename " + temp;
        _files->Remove(temp);
        return false;
    }
    // Without this a power loss may forget the rename.
    if (!_files->SyncFolder(folder)) {
        failedStep = "flush the folder " + folder;
        return false;
    }
    return true;
}

bool SettingsStore::Save() {
    if (_path.empty()) {
        _dirty = false;
        return true;
    }
    if (_keepFile) {
        return false; // said once, when the file could not be read
    }
    std::string failedStep;
    bool ok = WriteFile(failedStep);
    // Cleared whatever the result, so that after a failure only a later change lets SaveIfChanged
    // skip the wait.
    _changedSinceFailure = false;
    if (!ok) {
        if (!_failing) {
            Log::Warning("Could not save the settings store to " + _path + " (" + failedStep +
                         " failed); the previous file is kept and the save is tried again");
            _backoff = FirstBackoff;
        } else {
            // Repeated failures wait 60, 120, 240, 480 and 960 calls, then 1800, since 1920 is
            // above the cap. They log nothing; the next success logs once and resets the back-off.
            _backoff = std::min(_backoff * 2, MaxBackoff);
        }
        _failing = true;
        _waiting = _backoff;
        return false;
    }
    if (_failing) {
        Log::Info("Settings store saved to " + _path + " again");
    }
    _failing = false;
    _backoff = 0;
    _waiting = 0;
    _dirty = false;
    return true;
}

} // namespace pw
