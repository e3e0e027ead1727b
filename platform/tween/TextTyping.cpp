/*
 * Counts and cuts text by visible characters, stepping over rich-text tags whole. Both functions
 * walk the text by the same rules, so the result of VisibleCount is the count at which Prefix
 * shows everything.
 */
#include "platform/tween/TextTyping.h"

#include "platform/core/RichTextTag.h"

#include <vector>

namespace pw {
namespace {

// Takes the byte at the position plus the continuation bytes (10xxxxxx) after it. The result is at
// least 1, so the loops below always move on.
std::size_t CodePointLength(std::string_view text, std::size_t at) {
    std::size_t n = 1;
    while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) {
        ++n;
    }
    return n;
}

} // namespace

int TextTyping::VisibleCount(std::string_view text) {
    int count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            RichTextTag tag = ReadRichTextTag(text, i);
            if (tag.Length > 0) {
                i += tag.Length;
                continue;
            }
        }
        i += CodePointLength(text, i);
        ++count;
    }
    return count;
}

std::string TextTyping::Prefix(std::string_view text, int count) {
    if (count <= 0) {
        return {};
    }
    std::string out;
    std::vector<std::string> open;
    int shown = 0;
    std::size_t i = 0;
    while (i < text.size() && shown < count) {
        if (text[i] == '<') {
            RichTextTag tag = ReadRichTextTag(text, i);
            if (tag.Length > 0) {
                out.append(text.substr(i, tag.Length));
                i += tag.Length;
                if (tag.Closing) {
                    // Searched from the innermost tag outwards; a closing tag without a match
                    // leaves the list as it is.
                    for (auto it = open.rbegin(); it != open.rend(); ++it) {
                        if (*it == tag.Name) {
                            // The base of a reverse iterator points one element further on, so
                            // next brings it back to the match.
                            open.erase(std::next(it).base());
                            break;
                        }
                    }
                } else if (!tag.SelfClosing) {
                    open.push_back(tag.Name);
                }
                continue;
            }
        }
        std::size_t n = CodePointLength(text, i);
        out.append(text.substr(i, n));
        i += n;
        ++shown;
    }
    // Once the text is used up it is returned as it stands, without closing tags it leaves open
    // itself.
    if (i >= text.size() || shown < count) {
        return std::string(text);
    }
    // Closed innermost first to keep the nesting: "<b><i>ab</i></b>" cut at 1 gives
    // "<b><i>a</i></b>".
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        out += "</" + *it + ">";
    }
    return out;
}

} // namespace pw
