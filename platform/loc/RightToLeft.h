#pragma once

#include "platform/core/Utf8.h"

#include <string>
#include <string_view>

namespace pw {

// Hebrew, Arabic and their presentation forms.
bool IsRightToLeftChar(char32_t c);
bool HasRightToLeftText(std::string_view utf8);

// Turns right-to-left text, stored in reading order, into the left-to-right order in which a
// plain left-to-right text renderer must draw it. Text without right-to-left letters is
// returned unchanged. Runs of Latin letters keep their order; runs of digits keep theirs when
// keepNumbers is true. maxLineLength > 0 first wraps each paragraph at word boundaries so no line
// holds more characters than that (a longer word stays whole), since wrapping after reversal
// would put the end of the sentence on the first line.
std::string FixRightToLeft(std::string_view utf8, int maxLineLength, bool keepNumbers);

} // namespace pw
