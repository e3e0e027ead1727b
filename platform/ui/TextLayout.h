#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UIAlignment.h"
#include "platform/ui/UIRect.h"

#include <string>
#include <string_view>
#include <vector>

namespace pw {

class Fonts;

// One character of a text once its markup is read.
struct StyledChar {
    char32_t Code = 0;
    float Size = 0.0f;
    pw::Color Color = pw::Color::White();
    bool Bold = false;
    bool Italic = false;
};

// Reads text markup: <b>, <i>, <color=#RRGGBB> or <color=#RRGGBBAA> (also <#RRGGBB> and the
// names red, green, blue, white, black, yellow, orange, purple), <size=N>, <size=N%>, each
// closed by its </...> tag, and <br> (or <br/>) for a line break; "\n" breaks lines too. Any
// other well-formed tag is markup as well and shows nothing; a '<' that starts no tag is an
// ordinary character. Text is UTF-8; characters are Unicode code points.
class TextMarkup {
public:
    // With richText off every character shows as written.
    static std::vector<StyledChar> Parse(std::string_view text, float size, const Color& color,
                                         bool richText = true);
    // The number of characters Parse yields (markup excluded, line breaks counted).
    static int CharacterCount(std::string_view text, bool richText = true);
    // The length of a text in UTF-16 code units (markup included), as text lengths are
    // counted by the game's timings.
    static int Utf16Length(std::string_view text);
    // Text without its markup (line-break tags become "\n").
    static std::string StripMarkup(std::string_view text);
};

struct LaidOutChar {
    StyledChar Style;
    Vec2 Pen{0.0f}; // the pen on the baseline, in the field's local space
    float Advance = 0.0f;
    int Line = 0;
};

struct TextLayoutSettings {
    UIAlignment Alignment = UIAlignment::UpperLeft;
    bool WordWrap = true;
    // Line advance is the font's line height times this; default 1.
    float LineSpacing = 1.0f;
};

// Places the characters of a text in a rectangle: lines break at "\n" and, with word wrap,
// before a word that would cross the right edge (a word longer than the line breaks where it
// must); each line is aligned on its own, the block of lines as a whole.
class TextLayout {
public:
    std::vector<LaidOutChar> Chars;
    std::vector<float> LineWidths;
    // The size the text needs: its widest line and the height of all lines.
    Vec2 Size{0.0f};

    static TextLayout Build(Fonts& fonts, const std::vector<StyledChar>& chars, const RectArea& rect,
                            const TextLayoutSettings& settings);
};

} // namespace pw
