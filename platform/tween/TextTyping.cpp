/*
 * Cuts rich text after a number of visible characters without breaking its markup. Both public
 * methods walk the text the same way: at a '<' they try ReadTag, and if that finds no tag they
 * take one code point as a character. Prefix also keeps a stack of open tags, so that it can close
 * them at the cut.
 */
#include "platform/tween/TextTyping.h"

#include <cctype>
#include <vector>

namespace pw {
namespace {

struct Tag {
    std::size_t Length = 0; // bytes from '<' to '>' inclusive; 0: not a tag
    std::string Name;       // lower case, without '/'
    bool Closing = false;
    bool SelfClosing = false;
};

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

// Reads a tag starting at text[at] == '<'.
Tag ReadTag(std::string_view text, std::size_t at) {
    Tag tag;
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') {
        tag.Closing = true;
        ++i;
    }
    if (i >= text.size()) {
        return tag;
    }
    if (text[i] == '#') {
        // <#RRGGBB> is a short colour tag, closed by </color>.
        tag.Name = "color";
    } else if (std::isalpha(static_cast<unsigned char>(text[i])) != 0) {
        std::size_t start = i;
        while (i < text.size() && IsNameChar(text[i])) {
            ++i;
        }
        for (std::size_t k = start; k < i; ++k) {
            tag.Name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
        }
    } else {
        // Length is still 0 here, so the '<' in "a < b" or "<3" counts as an ordinary character.
        return tag;
    }
    for (std::size_t k = i; k < text.size(); ++k) {
        char c = text[k];
        // A tag must close before the next '<' and on the same line, otherwise the '<' is plain
        // text.
        if (c == '<' || c == '\n') {
            return Tag{};
        }
        if (c == '>') {
            tag.Length = k - at + 1;
            // These names have no closing tag even without a '/', so Prefix must not push them on
            // its stack.
            static constexpr std::string_view single[] = {"br", "sprite", "quad", "space", "page"};
            tag.SelfClosing = (k > at && text[k - 1] == '/');
            for (std::string_view name : single) {
                tag.SelfClosing = tag.SelfClosing || tag.Name == name;
            }
            return tag;
        }
    }
    return Tag{};
}

// Counts the lead byte and the continuation bytes (10xxxxxx) after it. The result is at least 1
// even for malformed text, so the callers' loops move forward.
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
            Tag tag = ReadTag(text, i);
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

// Prefix("<b>Hi</b>", 1) copies "<b>" and "H", stops, and adds "</b>". Tags do not raise the
// count.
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
            Tag tag = ReadTag(text, i);
            if (tag.Length > 0) {
                out.append(text.substr(i, tag.Length));
                i += tag.Length;
                if (tag.Closing) {
                    // Closes the nearest open tag of that name, even when others were opened after
                    // it. A closing tag without a partner is copied but leaves the stack
                    // unchanged.
                    for (auto it = open.rbegin(); it != open.rend(); ++it) {
                        if (*it == tag.Name) {
                            // A reverse iterator's base is one element further on, so it is
                            // advanced first to erase the element it points at.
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
    // The whole text comes back exactly as given, with no closing tags added even if it leaves
    // some open.
    if (i >= text.size() || shown < count) {
        return std::string(text);
    }
    // Innermost tag first, so the added closing tags nest properly.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        out += "</" + *it + ">";
    }
    return out;
}

} // namespace pw
