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

// A folder of this process's own, made once (under /tmp, usually memory).
inline const std::string& Folder() {
    static const std::string folder = [] {
        std::string f =
            (std::filesystem::temp_directory_path() / ("pw-fuzz-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

inline void Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace pw::fuzz
