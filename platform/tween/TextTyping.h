#pragma once

#include <string>
#include <string_view>

namespace pw {

// Typing a text character by character with its rich-text markup kept whole: tags such as
// <b>, <color=#FF0000>, </size> or <br/> never show half-typed and do not count as characters.
// A '<' that does not start a well-formed tag is an ordinary character. Characters are Unicode
// code points of UTF-8 text.
class TextTyping {
public:
    // The number of characters that show, markup left out.
    static int VisibleCount(std::string_view text);
    // The text up to and including its first `count` visible characters, with every tag met on
    // the way and closing tags for those still open, so the typed part looks as it will in the
    // whole text. count <= 0 gives an empty text; count >= VisibleCount gives the whole text.
    static std::string Prefix(std::string_view text, int count);
};

} // namespace pw
