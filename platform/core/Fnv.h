#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace pw {

// FNV-1a, 64 bits: a quick hash that every byte changes, for cache keys (not for security).
inline std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The hash of a description as sixteen hex digits: the name of its cache file.
inline std::string HexKeyOf(std::string_view description) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Fnv1a(description)));
    return text;
}

} // namespace pw
