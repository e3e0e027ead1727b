#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pw {

// Decodes the code point at text[at]; returns the bytes it takes (at least 1). A bad or cut-off
// sequence reads as U+FFFD and takes one byte, so text is never dropped.
std::size_t DecodeUtf8At(std::string_view text, std::size_t at, char32_t& code);
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t code);
std::string EncodeUtf8(std::u32string_view text);

} // namespace pw
