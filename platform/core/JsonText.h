#pragma once

#include "platform/core/ReadContext.h"

#include <string>
#include <string_view>

namespace pw {

// Parses a content file's text. On a syntax error the result is discarded and error says where:
// "not valid JSON: line 3, column 14: <what the parser expected>" (lines and columns from 1,
// columns in bytes).
Value ParseJson(std::string_view text, std::string& error);

} // namespace pw
