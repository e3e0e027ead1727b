#pragma once

#include "platform/loc/TextTarget.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutSource.h"
#include "platform/ui/TextLayout.h"

#include <string>

namespace pw {

// What the plain and the rich text fields share: the text string (markup included), its size,
// alignment and wrapping, the layout of its characters and their drawing from the font atlas.
// The layout is worked out again only when the text, its settings or its rectangle change.
class TextBase : public Graphic, public LayoutSource, public LocalizedTextTarget {
    PW_TYPE(TextBase)
public:
    // Canvas units per em; default 36. Kept within MinFontSize..MaxFontSize when laid out.
    float FontSize = 36.0f;
    UIAlignment Alignment = UIAlignment::UpperLeft;
    bool WordWrap = true;
    float LineSpacing = 1.0f;
    // The largest font size a larger text size may grow the text to; 0 (the default): no limit
    // beyond its rectangle. Set in code by a group of texts that grow alike (CaptionSizeGroup);
    // never below FontSize.
    float GrowLimit = 0.0f;

    static void Describe(TypeBuilder<TextBase>& t);

    // Bounds on what content can ask of a text: a size beyond them (or not a number) is laid out
    // at the nearest bound, and a text longer than MaxTextLength bytes is cut at a whole
    // character; each with one warning naming the object.
    static constexpr float MinFontSize = 1.0f;
    static constexpr float MaxFontSize = 512.0f;
    static constexpr std::size_t MaxTextLength = 8192;

    const std::string& GetText() const { return _text; }
    void SetText(const std::string& text) { _text = text; }
    void SetLocalizedText(const std::string& text) override { SetText(text); }

    // The number of laid-out characters (markup excluded; spaces and line breaks count).
    int CharacterCount() const;
    // The text string's length in UTF-16 units, markup included.
    int TextLength() const { return TextMarkup::Utf16Length(_text); }

    // The layout for the current rectangle.
    const TextLayout& Layout();
    // The font size the layout uses: FontSize times the player's text size (Fonts::TextScale),
    // or, when the text would not fit its rectangle at that size, the largest size between
    // FontSize and it at which it fits. A grown text fills at most MaxFill of the rectangle's
    // width and height, or as much as it filled at FontSize; one that overflows at FontSize
    // keeps FontSize.
    float ShownFontSize();
    static constexpr float MaxFill = 0.9f;
    // What the text asks for at its full scaled size, so a fitter makes room for it.
    Vec2 PreferredSize(float width) override;
    // The size a text would take with this field's settings at a font size, wrapped at width
    // (none: one line per line break).
    Vec2 Measure(const std::string& text, float fontSize, float width);
    void BuildMesh(UIMesh& mesh) override;

protected:
    virtual bool RichTextEnabled() const = 0;
    // How many characters show (all of them unless limited).
    virtual int VisibleLimit() const { return 1 << 30; }

private:
    TextLayout BuildAt(float size, const RectArea& rect, bool wrap);
    // The font size ShownFontSize tells, and the rectangle to lay the text out in at that size:
    // rect, or rect narrowed about its centre to the room a grown, wrapped text keeps free.
    float FitFontSize(const RectArea& rect, RectArea& area);
    // The quads of the first limit glyphs of layout, drawn from the atlas at scale.
    void AddGlyphs(UIMesh& mesh, const TextLayout& layout, int limit, float scale);

    // Brings FontSize and the text within their bounds, warning once.
    void KeepInBounds();

    std::string _text;
    bool _boundsReported = false;
    TextLayout _layout;
    // What the cached layout was made from.
    std::string _layoutText;
    Vec4 _layoutKey{-1.0f};
    Vec4 _layoutRect{-1.0f};
    float _layoutScale = -1.0f;
    float _layoutGrowLimit = -1.0f;
    float _shownFontSize = 0.0f;
    pw::Color _layoutColor;
    bool _hasLayout = false;
};

} // namespace pw
