// The settings store's file, as a start finds it.
#include "FuzzSupport.h"

#include "platform/core/SettingsStore.h"

#include <filesystem>

// Empties the store's folder, writes the input as the settings file, then opens it, raises one
// number and saves, so both reading and writing back are run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pw::fuzz::Quiet();
    std::string folder = pw::fuzz::Folder() + "/store";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::string file = folder + "/settings.json";
    pw::fuzz::Write(file, data, size);
    pw::SettingsStore store(file);
    store.SetInt("chapterProgress", store.GetInt("chapterProgress") + 1);
    store.Save();
    return 0;
}
