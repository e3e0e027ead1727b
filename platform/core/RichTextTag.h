#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pw {

// One markup tag of a rich text, such as <b>, </color>, <#ff0000>, <size=120%> or <br/>. Typing
// and layout read tags the same way, so what one counts as a character the other does too.
struct RichTextTag {
    std::size_t Length = 0;   // bytes from '<' to '>' inclusive; 0: not a tag
    std::string Name;         // lower case, without '/'; "color" for the short form <#RRGGBB>
    std::string Value;        // after '=' (or the "#RRGGBB" of the short form), quotes removed
    bool Closing = false;     // </name>
    bool SelfClosing = false; // <name/>, or a tag that never has a closing one (br, sprite, ...)
};

// Reads the tag that starts at text[at] == '<'. A '<' that starts no well-formed tag (no name, a
// line break or another '<' before its '>') gives Length 0: it is an ordinary character.
RichTextTag ReadRichTextTag(std::string_view text, std::size_t at);

} // namespace pw
