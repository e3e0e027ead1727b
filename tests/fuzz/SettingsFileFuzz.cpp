// The settings store's file, as a start finds it, then one save that must read back.
#include "FuzzSupport.h"

#include "platform/core/SettingsStore.h"
#include "platform/core/StoreFileSystem.h"

#include <filesystem>
#include <memory>

namespace {

// The system's file operations without the flushes to disk: a save still creates, writes, renames
// and removes real files in the fuzz folder (in memory), but does not wait for a disk each time.
class NoFlushFileSystem : public pw::StoreFileSystem {
public:
    bool Sync(int) override { return true; }
    bool SyncFolder(const std::string&) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pw::fuzz::Quiet();
    static const auto files = std::make_shared<NoFlushFileSystem>();
    std::string folder = pw::fuzz::Folder() + "/store";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::string file = folder + "/settings.json";
    pw::fuzz::Write(file, data, size);
    int progress = 0;
    {
        pw::SettingsStore store(file, files);
        int read = store.GetInt("chapterProgress");
        progress = read < 1000 ? read + 1 : 0;
        store.SetInt("chapterProgress", progress);
        if (!store.Save()) {
            __builtin_trap(); // the folder is writable: a save must succeed whatever was read
        }
    }
    // What was saved is a store the next start reads whole.
    pw::SettingsStore again(file, files);
    if (again.GetInt("chapterProgress") != progress) {
        __builtin_trap();
    }
    return 0;
}
