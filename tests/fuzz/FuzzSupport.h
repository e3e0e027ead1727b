#pragma once

// Shared by the fuzz harnesses: each reads one kind of outside data the way the game does, with
// the real type registry (every package is linked), and must never crash, leak or hang on any
// input. Messages are the expected outcome of bad input, so the console is quiet.

#include "platform/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace pw::fuzz {

inline void Quiet() {
    static const bool once = [] {
        Log::SetConsole(false);
        return true;
    }();
    (void)once;
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of this process's own, made once: in /dev/shm when there is one (memory, so the
// millions of small files a run writes never touch a disk), else in the temporary folder. It is
// removed when the process exits normally.
inline const std::string& Folder() {
    struct Owned {
        std::string path;
        ~Owned() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Owned folder{[] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? "/dev/shm"
                                         : std::filesystem::temp_directory_path();
        std::string f = (base / ("pw-fuzz-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(f);
        return f;
    }()};
    return folder.path;
}

inline void Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace pw::fuzz
