/*
 * Turns a string with markup into positioned characters in two stages. Parse walks the text
 * through Scan and gives each character its own size, colour and style; Build then breaks the
 * characters into lines, measures those lines and shifts them to the requested alignment. The
 * counting and stripping functions share Scan with Parse, so they agree on what is a tag and what
 * is a character. Build keeps one output entry per input character, at the same index.
 */
#include "platform/ui/TextLayout.h"

#include "platform/core/RichTextTag.h"
#include "platform/core/Utf8.h"

#include "platform/ui/Fonts.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace pw {
namespace {

// The match is exact and case-sensitive; an unknown name leaves out untouched.
bool NamedColor(const std::string& name, Color& out) {
    static const std::map<std::string, Color> names = {
        {"red", {1, 0, 0, 1}},       {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},      {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},     {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}}};
    auto it = names.find(name);
    if (it == names.end()) {
        return false;
    }
    out = it->second;
    return true;
}

// A percentage is taken of base, the text's own size, and a signed number is added to current, the
// size in force. With base 36 and current 20, "50%" gives 18, "+4" gives 24 and "30" gives 30. A
// value that does not start with a number keeps current.
float ParseSize(const std::string& value, float base, float current) {
    if (value.empty()) {
        return current;
    }
    char* end = nullptr;
    float number = std::strtof(value.c_str(), &end);
    if (end == value.c_str()) {
        return current;
    }
    if (*end == '%') {
        return base * number / 100.0f;
    }
    if (value.front() == '+' || value.front() == '-') {
        return current + number;
    }
    return number;
}

// Walks a text, calling onTag for each markup tag and onChar for each character.
template <class OnTag, class OnChar>
void Scan(std::string_view text, bool richText, OnTag onTag, OnChar onChar) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            RichTextTag tag = ReadRichTextTag(text, i);
            // A '<' that opens no tag has length 0 and falls through to be handed out as an
            // ordinary character.
            if (tag.Length > 0) {
                onTag(tag);
                i += tag.Length;
                continue;
            }
        }
        char32_t code = 0;
        // The loop needs this step to be at least 1, for malformed bytes too, or it would never
        // end.
        i += DecodeUtf8At(text, i, code);
        if (code == '\r') {
            continue; // "\r\n" is one line break
        }
        onChar(code);
    }
}

} // namespace

std::vector<StyledChar> TextMarkup::Parse(std::string_view text, float size, const Color& color,
                                          bool richText) {
    std::vector<StyledChar> out;
    int bold = 0;
    int italic = 0;
    // The first entry of each stack is the text's own setting and is never popped, so back() stays
    // valid however many closing tags there are.
    std::vector<Color> colors{color};
    std::vector<float> sizes{size};
    auto push = [&](char32_t code) {
        out.push_back({code, sizes.back(), colors.back(), bold > 0, italic > 0});
    };
    Scan(
        text, richText,
        [&](const RichTextTag& tag) {
            if (tag.Name == "br") {
                push('\n');
            } else if (tag.Name == "b") {
                // A depth rather than a flag: in nested bold tags the inner closing tag leaves the
                // text bold. Stray closing tags stop at 0.
                bold = std::max(0, bold + (tag.Closing ? -1 : 1));
            } else if (tag.Name == "i") {
                italic = std::max(0, italic + (tag.Closing ? -1 : 1));
            } else if (tag.Name == "color") {
                Color c = colors.back();
                if (tag.Closing) {
                    if (colors.size() > 1) {
                        colors.pop_back();
                    }
                } else if (Color::Parse(tag.Value, c) || NamedColor(tag.Value, c)) {
                    // The text's own alpha still applies: at 0.5, an opaque tag colour is drawn at
                    // 0.5.
                    colors.push_back(c.WithAlpha(c.a * color.a));
                } else {
                    // An unreadable colour pushes a copy of the current one, so that its closing
                    // tag pops this entry and not that of the enclosing tag.
                    colors.push_back(colors.back());
                }
            } else if (tag.Name == "size") {
                if (tag.Closing) {
                    if (sizes.size() > 1) {
                        sizes.pop_back();
                    }
                } else {
                    sizes.push_back(ParseSize(tag.Value, size, sizes.back()));
                }
            }
        },
        push);
    return out;
}

// Has to count exactly the entries Parse produces, line breaks from tags included: "a<b>b</b><br>"
// gives 3.
int TextMarkup::CharacterCount(std::string_view text, bool richText) {
    int count = 0;
    Scan(
        text, richText,
        [&](const RichTextTag& tag) {
            if (tag.Name == "br") {
                ++count;
            }
        },
        [&](char32_t) { ++count; });
    return count;
}

int TextMarkup::Utf16Length(std::string_view text) {
    int length = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        i += DecodeUtf8At(text, i, code);
        // Code points from 0x10000 up take a surrogate pair in UTF-16.
        length += code >= 0x10000 ? 2 : 1;
    }
    return length;
}

std::string TextMarkup::StripMarkup(std::string_view text) {
    std::string out;
    auto append = [&](char32_t c) { AppendUtf8(out, c); };
    Scan(
        text, true,
        [&](const RichTextTag& tag) {
            if (tag.Name == "br") {
                out += '\n';
            }
        },
        append);
    return out;
}

namespace {

FontStyle StyleOf(const StyledChar& c) {
    // Bold is bit 0 and italic bit 1, so 3 is both; FontStyle's values must keep to this.
    return static_cast<FontStyle>((c.Bold ? 1 : 0) | (c.Italic ? 2 : 0));
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

} // namespace

TextLayout TextLayout::Build(Fonts& fonts, const std::vector<StyledChar>& chars, const RectArea& rect,
                             const TextLayoutSettings& settings) {
    TextLayout layout;
    layout.Chars.resize(chars.size());
    const bool wrap = settings.WordWrap && rect.Width > 0.0f;
    int line = 0;
    std::size_t lineStart = 0;
    std::ptrdiff_t lastSpace = -1;
    float x = 0.0f;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const StyledChar& c = chars[i];
        LaidOutChar& out = layout.Chars[i];
        out.Style = c;
        if (c.Code == '\n') {
            out.Line = line;
            out.Pen.x = x;
            ++line;
            x = 0.0f;
            lineStart = i + 1;
            lastSpace = -1;
            continue;
        }
        const float advance = fonts.Advance(StyleOf(c), c.Code, c.Size);
        // A pair's kerning moves the right letter of the pair, so it joins the left letter's
        // advance; across a line break there is no pair.
        float kern = 0.0f;
        if (i > lineStart && chars[i - 1].Code != '\n' && chars[i - 1].Size == c.Size &&
            StyleOf(chars[i - 1]) == StyleOf(c)) {
            kern = fonts.Kerning(StyleOf(c), chars[i - 1].Code, c.Code, c.Size);
        }
        // Spaces may run past the edge without wrapping, and the first character of a line never
        // wraps, so even a very narrow rectangle gets one character on each line.
        if (wrap && !IsSpace(c.Code) && i > lineStart && x + kern + advance > rect.Width + 1e-3f) {
            ++line;
            x = 0.0f;
            // At width 50 with advances of 10, "abc defg" overflows at 'e': 'd' moves to the new
            // line at 0 and 'e' follows at 10. Without a space on the line, the break falls right
            // before the current character.
            if (lastSpace >= static_cast<std::ptrdiff_t>(lineStart)) {
                // The word that crossed the edge moves down whole.
                for (auto k = static_cast<std::size_t>(lastSpace + 1); k < i; ++k) {
                    layout.Chars[k].Line = line;
                    layout.Chars[k].Pen.x = x;
                    x += layout.Chars[k].Advance;
                }
                lineStart = static_cast<std::size_t>(lastSpace + 1);
            } else {
                lineStart = i;
            }
            lastSpace = -1;
        }
        // Tested again because the wrap above may have made this character the first of its line,
        // where the pair no longer exists.
        if (kern != 0.0f && i > lineStart) {
            layout.Chars[i - 1].Advance += kern;
            x += kern;
        }
        out.Line = line;
        out.Pen.x = x;
        out.Advance = advance;
        x += advance;
        if (IsSpace(c.Code)) {
            lastSpace = static_cast<std::ptrdiff_t>(i);
        }
    }
    const int lineCount = line + 1;
    layout.LineWidths.assign(static_cast<std::size_t>(lineCount), 0.0f);
    std::vector<float> maxSize(static_cast<std::size_t>(lineCount), 0.0f);
    for (const LaidOutChar& c : layout.Chars) {
        auto l = static_cast<std::size_t>(c.Line);
        maxSize[l] = std::max(maxSize[l], c.Style.Size);
        // Trailing spaces do not widen a line, so they do not push centred or right-aligned text
        // off its place.
        if (c.Style.Code != '\n' && !IsSpace(c.Style.Code)) {
            layout.LineWidths[l] = std::max(layout.LineWidths[l], c.Pen.x + c.Advance);
        }
    }
    // An empty last line (after a final break) takes the size of the text before it.
    float fallbackSize = chars.empty() ? 0.0f : chars.back().Size;
    std::vector<float> heights(static_cast<std::size_t>(lineCount));
    std::vector<float> ascents(static_cast<std::size_t>(lineCount));
    float total = 0.0f;
    for (std::size_t l = 0; l < heights.size(); ++l) {
        float size = maxSize[l] > 0.0f ? maxSize[l] : fallbackSize;
        heights[l] = fonts.LineHeight(size) * settings.LineSpacing;
        ascents[l] = fonts.Ascent(size);
        total += heights[l];
    }
    if (chars.empty()) {
        total = 0.0f;
    }
    // Y grows upwards. For text 40 high in a rectangle from 0 to 100, a factor of 0.5 puts the top
    // at 70 and the bottom at 30.
    float top = rect.Y + rect.Height - (rect.Height - total) * VerticalFactor(settings.Alignment);
    std::vector<float> baselines(heights.size());
    for (std::size_t l = 0; l < heights.size(); ++l) {
        baselines[l] = top - ascents[l];
        top -= heights[l];
    }
    float hFactor = HorizontalFactor(settings.Alignment);
    for (LaidOutChar& c : layout.Chars) {
        auto l = static_cast<std::size_t>(c.Line);
        c.Pen.x += rect.X + (rect.Width - layout.LineWidths[l]) * hFactor;
        c.Pen.y = baselines[l];
    }
    float widest = 0.0f;
    for (float w : layout.LineWidths) {
        widest = std::max(widest, w);
    }
    layout.Size = {widest, total};
    return layout;
}

} // namespace pw
