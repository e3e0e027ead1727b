/*
 * Reads one markup tag in a single forward pass: an optional slash, then a name or '#', then a
 * scan to the closing '>' that notes where the value starts. Each refusal returns a fresh empty
 * tag, so no half-read name or Closing flag gets out.
 */
#include "platform/core/RichTextTag.h"

#include <cctype>

namespace pw {

namespace {

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

// Expects a lower-case name, which the reader below produces.
bool NeverCloses(std::string_view name) {
    static constexpr std::string_view single[] = {"br", "sprite", "quad", "space", "page"};
    for (std::string_view s : single) {
        if (name == s) {
            return true;
        }
    }
    return false;
}

} // namespace

RichTextTag ReadRichTextTag(std::string_view text, std::size_t at) {
    RichTextTag tag;
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') {
        tag.Closing = true;
        ++i;
    }
    if (i >= text.size()) {
        return {};
    }
    std::size_t valueStart = std::string::npos;
    if (text[i] == '#') {
        tag.Name = "color";
        // The value starts at the '#' itself, so the colour keeps it.
        valueStart = i;
    } else if (std::isalpha(static_cast<unsigned char>(text[i])) != 0) {
        while (i < text.size() && IsNameChar(text[i])) {
            tag.Name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
            ++i;
        }
    } else {
        return {};
    }
    for (std::size_t k = i; k < text.size(); ++k) {
        char c = text[k];
        if (c == '<' || c == '\n') {
            return {};
        }
        // Only the first '=' counts; later ones belong to the value.
        if (c == '=' && valueStart == std::string::npos) {
            valueStart = k + 1;
        }
        if (c != '>') {
            continue;
        }
        // For "<size=120%>" at 0, the value starts at 6 and '>' is at 10: Length 11, Value "120%".
        tag.Length = k - at + 1;
        tag.SelfClosing = text[k - 1] == '/' || NeverCloses(tag.Name);
        if (valueStart != std::string::npos && valueStart < k) {
            std::string value(text.substr(valueStart, k - valueStart));
            // Drops the slash of a self-closing tag: "<sprite=3/>" gives "3".
            while (!value.empty() && (value.back() == '/' || value.back() == ' ')) {
                value.pop_back();
            }
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) {
                value = value.substr(1, value.size() - 2);
            }
            tag.Value = value;
        }
        return tag;
    }
    return {};
}

} // namespace pw
