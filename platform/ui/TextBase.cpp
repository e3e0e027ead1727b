#include "platform/ui/TextBase.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Fonts.h"

#include <algorithm>
#include <cmath>

namespace pw {

PW_COMPONENT(TextBase, Graphic)

void TextBase::Describe(TypeBuilder<TextBase>& t) {
    t.Field("Text", &TextBase::_text);
    t.Field("FontSize", &TextBase::FontSize);
    t.Field("Alignment", &TextBase::Alignment);
    t.Field("WordWrap", &TextBase::WordWrap);
    t.Field("LineSpacing", &TextBase::LineSpacing);
    t.Method("SetText", &TextBase::SetText);
}

int TextBase::CharacterCount() const {
    return TextMarkup::CharacterCount(_text, RichTextEnabled());
}

TextLayout TextBase::BuildAt(float size, const RectArea& rect, bool wrap) {
    TextLayoutSettings settings{Alignment, wrap, LineSpacing};
    return TextLayout::Build(GetWorld().Get<Fonts>(),
                             TextMarkup::Parse(_text, size, Color, RichTextEnabled()), rect, settings);
}

float TextBase::FitFontSize(const RectArea& rect, RectArea& area) {
    area = rect;
    const float scale = GetWorld().Get<Fonts>().TextScale();
    float full = FontSize * scale;
    if (GrowLimit > 0.0f && scale > 1.0f) {
        full = std::max(FontSize, std::min(full, GrowLimit));
    }
    if (scale <= 1.0f || rect.Width <= 0.0f || rect.Height <= 0.0f) {
        return full;
    }
    // A larger text keeps the room the laid-out one leaves round it, up to a tenth of the
    // rectangle (a label as wide as its button stays off the button's rounded ends).
    Vec2 laidOut = BuildAt(FontSize, rect, WordWrap).Size;
    if (laidOut.x > rect.Width + 0.5f || laidOut.y > rect.Height + 0.5f) {
        return FontSize;
    }
    const Vec2 room{std::max(laidOut.x, rect.Width * MaxFill), std::max(laidOut.y, rect.Height * MaxFill)};
    // Wrapped at the whole width, a long text fills its first lines nearly to the edge; wrapped
    // within the room, about the rectangle's centre, it keeps the room free at more sizes.
    RectArea narrowed = rect;
    narrowed.X += 0.5f * (rect.Width - room.x);
    narrowed.Width = room.x;
    // Half a unit of slack: a text laid out to its own preferred size fits exactly.
    auto fits = [&](float size, RectArea& in) {
        for (const RectArea& candidate : {rect, narrowed}) {
            Vec2 used = BuildAt(size, candidate, WordWrap).Size;
            if (used.x <= room.x + 0.5f && used.y <= room.y + 0.5f) {
                in = candidate;
                return true;
            }
            if (!WordWrap) {
                break; // a narrower rectangle changes nothing on one line
            }
        }
        return false;
    };
    if (fits(full, area)) {
        return full;
    }
    float low = FontSize;
    float high = full;
    for (int i = 0; i < 8; ++i) {
        float middle = 0.5f * (low + high);
        RectArea in;
        if (fits(middle, in)) {
            low = middle;
            area = in;
        } else {
            high = middle;
        }
    }
    return low;
}

void TextBase::KeepInBounds() {
    const bool sizeOut = !(FontSize >= MinFontSize && FontSize <= MaxFontSize);
    const bool tooLong = _text.size() > MaxTextLength;
    if (!sizeOut && !tooLong) {
        return;
    }
    std::string what;
    if (sizeOut) {
        const float bounded = std::isnan(FontSize) ? 36.0f : std::clamp(FontSize, MinFontSize, MaxFontSize);
        what = "FontSize " + std::to_string(FontSize) + " is outside 1..512; laid out at " +
               std::to_string(bounded);
        FontSize = bounded;
    }
    if (tooLong) {
        const std::size_t length = _text.size();
        std::size_t cut = MaxTextLength;
        // Back to the start of a character: continuation bytes are 10xxxxxx.
        while (cut > 0 && (static_cast<unsigned char>(_text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        _text.resize(cut);
        what += (what.empty() ? "" : "; ") + std::string("a text of ") + std::to_string(length) +
                " bytes is cut to " + std::to_string(cut);
    }
    if (!_boundsReported) {
        _boundsReported = true;
        Log::Warning(GetType().Name + " on '" + GetObject().Path() + "': " + what);
    }
}

const TextLayout& TextBase::Layout() {
    KeepInBounds();
    RectArea r = GetRect();
    Vec4 key{FontSize, static_cast<float>(Alignment), WordWrap ? 1.0f : 0.0f, LineSpacing};
    Vec4 rect{r.X, r.Y, r.Width, r.Height};
    const float scale = GetWorld().Get<Fonts>().TextScale();
    if (!_hasLayout || key != _layoutKey || rect != _layoutRect || _text != _layoutText ||
        !(Color == _layoutColor) || scale != _layoutScale || GrowLimit != _layoutGrowLimit) {
        RectArea area;
        _shownFontSize = FitFontSize(r, area);
        _layout = BuildAt(_shownFontSize, area, WordWrap);
        _layoutKey = key;
        _layoutRect = rect;
        _layoutText = _text;
        _layoutColor = Color;
        _layoutScale = scale;
        _layoutGrowLimit = GrowLimit;
        _hasLayout = true;
    }
    return _layout;
}

Vec2 TextBase::Measure(const std::string& text, float fontSize, float width) {
    TextLayoutSettings settings{Alignment, WordWrap && width > 0.0f, LineSpacing};
    RectArea r{0.0f, 0.0f, std::max(width, 0.0f), 0.0f};
    return TextLayout::Build(GetWorld().Get<Fonts>(),
                             TextMarkup::Parse(text, fontSize, Color, RichTextEnabled()), r, settings)
        .Size;
}

float TextBase::ShownFontSize() {
    Layout();
    return _shownFontSize;
}

Vec2 TextBase::PreferredSize(float width) {
    KeepInBounds();
    RectArea r{0.0f, 0.0f, std::max(width, 0.0f), 0.0f};
    return BuildAt(FontSize * GetWorld().Get<Fonts>().TextScale(), r, WordWrap && width > 0.0f).Size;
}

void TextBase::BuildMesh(UIMesh& mesh) {
    const TextLayout& layout = Layout();
    Fonts& fonts = GetWorld().Get<Fonts>();
    if (!fonts.HasFont()) {
        return;
    }
    // Glyphs are rasterised at the size they show on screen, so they stay sharp.
    float scale = 1.0f;
    if (Canvas* canvas = GetObject().GetInParents<Canvas>(true)) {
        scale = canvas->RootCanvas()->ScaleFactor();
    }
    const int limit = VisibleLimit();
    const std::size_t firstVertex = mesh.Vertices.size();
    const std::size_t firstIndex = mesh.Indices.size();
    // A glyph new to the atlas may grow it or start it again, and then the glyphs added before
    // it have the UVs of the atlas before: the text is built once more against the atlas as it
    // is now (its glyphs are all there by then, unless they do not fit the atlas together).
    for (int attempt = 1;; ++attempt) {
        const int generation = fonts.AtlasGeneration();
        AddGlyphs(mesh, layout, limit, scale);
        if (fonts.AtlasGeneration() == generation || attempt == 3) {
            break;
        }
        mesh.Vertices.resize(firstVertex);
        mesh.Indices.resize(firstIndex);
    }
    mesh.MainTexture = fonts.Atlas();
}

void TextBase::AddGlyphs(UIMesh& mesh, const TextLayout& layout, int limit, float scale) {
    Fonts& fonts = GetWorld().Get<Fonts>();
    int index = 0;
    for (const LaidOutChar& c : layout.Chars) {
        if (index++ >= limit) {
            break;
        }
        char32_t code = c.Style.Code;
        if (code == '\n' || code == ' ' || code == '\t') {
            continue;
        }
        auto style = static_cast<FontStyle>((c.Style.Bold ? 1 : 0) | (c.Style.Italic ? 2 : 0));
        int pixels = std::clamp(static_cast<int>(std::lround(c.Style.Size * scale)), 4, 160);
        const GlyphImage& glyph = fonts.Glyph(style, code, pixels);
        if (glyph.Empty) {
            continue;
        }
        float k = c.Style.Size / static_cast<float>(glyph.PixelSize);
        float x0 = c.Pen.x + glyph.Box.x * k;
        float x1 = c.Pen.x + glyph.Box.z * k;
        float yTop = c.Pen.y - glyph.Box.y * k;
        float yBottom = c.Pen.y - glyph.Box.w * k;
        // Faces that are missing are imitated: italic by a slant, bold by a second, offset pass.
        float slant = c.Style.Italic && !fonts.HasFace(style) ? 0.2f : 0.0f;
        int passes = c.Style.Bold && !fonts.HasFace(FontStyle::Bold) ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            float dx = static_cast<float>(pass) * c.Style.Size * 0.04f;
            const Vec3 corners[4] = {{x0 + dx + slant * (yBottom - c.Pen.y), yBottom, 0.0f},
                                     {x0 + dx + slant * (yTop - c.Pen.y), yTop, 0.0f},
                                     {x1 + dx + slant * (yTop - c.Pen.y), yTop, 0.0f},
                                     {x1 + dx + slant * (yBottom - c.Pen.y), yBottom, 0.0f}};
            const Vec2 uvs[4] = {{glyph.UV.x, glyph.UV.w},
                                 {glyph.UV.x, glyph.UV.y},
                                 {glyph.UV.z, glyph.UV.y},
                                 {glyph.UV.z, glyph.UV.w}};
            mesh.AddQuad(corners, uvs, c.Style.Color);
        }
    }
}

} // namespace pw
