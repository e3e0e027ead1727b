#include "UITestScene.h"

#include "platform/loc/LocalizedText.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace pw {
namespace {

struct CountCase {
    const char* Text;
    int Characters; // laid out, markup excluded
    int Utf16;      // the text string, markup included
};

// The two counts differ on purpose: "<b>Hi</b> there" has 8 characters to show, but its string is
// 3 + 2 + 4 + 6 = 15 units long. A line break tag counts as one character because it becomes a
// newline.
TEST(TextMarkup, CountsCharactersWithoutMarkupAndTheStringInUtf16Units) {
    const CountCase cases[] = {
        {"", 0, 0},
        {"Hello", 5, 5},
        {"<b>Hi</b> there", 8, 15},
        {"<color=#FF0000>red</color>", 3, 26},
        {"a<br>b", 3, 6},
        {"a\nb", 3, 3},
        {"1 < 2", 5, 5},                 // a '<' that starts no tag is a character
        {"<unknown>x</unknown>", 1, 20}, // any well-formed tag is markup
        {"caf\xC3\xA9", 4, 4},           // one code point, one UTF-16 unit
        {"\xF0\x9F\x98\x80!", 2, 3},     // outside the basic plane: two UTF-16 units
    };
    for (const CountCase& c : cases) {
        EXPECT_EQ(TextMarkup::CharacterCount(c.Text), c.Characters) << c.Text;
        EXPECT_EQ(TextMarkup::Utf16Length(c.Text), c.Utf16) << c.Text;
    }
    // With the second argument false the tags are ordinary text, so 3 + 1 + 4 = 8 characters
    // count.
    EXPECT_EQ(TextMarkup::CharacterCount("<b>x</b>", false), 8);
}

// Styles nest and end with their closing tag: c is bold and italic, while d is neither and e is
// back to white. A size in percent is taken from the base size, so 50% of 40 is 20.
TEST(TextMarkup, TagsStyleTheCharactersTheyEnclose) {
    auto chars = TextMarkup::Parse("a<b>b<i>c</i></b><color=#00FF00>d</color><size=50%>e</size>", 40.0f,
                                   Color::White());
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_FALSE(chars[0].Bold);
    EXPECT_TRUE(chars[1].Bold);
    EXPECT_TRUE(chars[2].Bold && chars[2].Italic);
    EXPECT_FALSE(chars[3].Bold);
    EXPECT_EQ(chars[3].Color, Color(0, 1, 0, 1));
    EXPECT_EQ(chars[4].Color, Color::White());
    EXPECT_FLOAT_EQ(chars[4].Size, 20.0f);
    EXPECT_FLOAT_EQ(chars[3].Size, 40.0f);
}

TEST(TextMarkup, StripsMarkupAndTurnsLineBreakTagsIntoNewlines) {
    EXPECT_EQ(TextMarkup::StripMarkup("<b>one</b><br/>two"), "one\ntwo");
}

std::vector<int> LinesOf(const TextLayout& layout) {
    std::vector<int> lines;
    for (const LaidOutChar& c : layout.Chars) {
        lines.push_back(c.Line);
    }
    return lines;
}

TEST(TextLayout, WrapsWholeWordsAtTheRightEdge) {
    test::TestWorld t;
    Fonts& fonts = t.TheWorld.Get<Fonts>();
    auto chars = TextMarkup::Parse("aaa bbb ccc", 20.0f, Color::White());
    float word = fonts.Advance(FontStyle::Regular, 'a', 20.0f) * 3.0f;
    float space = fonts.Advance(FontStyle::Regular, ' ', 20.0f);
    // Room for two words and a space, not three.
    RectArea rect{0, 0, word * 2 + space * 2 + 1.0f, 200};
    TextLayout layout = TextLayout::Build(fonts, chars, rect, {});
    // The second space, at index 7, still belongs to the first line, and the third word starts the
    // next one at the left edge, with no space before it.
    EXPECT_EQ(LinesOf(layout), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
    EXPECT_FLOAT_EQ(layout.Chars[8].Pen.x, 0.0f);
    // Without wrapping everything stays on one line.
    TextLayout one = TextLayout::Build(fonts, chars, rect, {UIAlignment::UpperLeft, false, 1.0f});
    EXPECT_EQ(LinesOf(one), std::vector<int>(11, 0));
    EXPECT_GT(one.Size.x, rect.Width);
}

// At 2.5 letter widths two letters fit on a line, so five letters need three lines even though
// there is no space to break at.
TEST(TextLayout, AWordLongerThanTheLineBreaksWhereItMust) {
    test::TestWorld t;
    Fonts& fonts = t.TheWorld.Get<Fonts>();
    float a = fonts.Advance(FontStyle::Regular, 'a', 20.0f);
    TextLayout layout = TextLayout::Build(fonts, TextMarkup::Parse("aaaaa", 20.0f, Color::White()),
                                          {0, 0, a * 2.5f, 100}, {});
    EXPECT_EQ(LinesOf(layout), (std::vector<int>{0, 0, 1, 1, 2}));
}

TEST(TextLayout, AlignsEachLineAndTheBlockInTheRectangle) {
    test::TestWorld t;
    Fonts& fonts = t.TheWorld.Get<Fonts>();
    auto chars = TextMarkup::Parse("ab\nabcd", 20.0f, Color::White());
    RectArea rect{-100, -50, 200, 100};
    TextLayout right = TextLayout::Build(fonts, chars, rect, {UIAlignment::LowerRight, true, 1.0f});
    // Each line ends at the right edge.
    EXPECT_NEAR(right.Chars[1].Pen.x + right.Chars[1].Advance, 100.0f, 1e-3f);
    EXPECT_NEAR(right.Chars[6].Pen.x + right.Chars[6].Advance, 100.0f, 1e-3f);
    // The last baseline sits the font's descent above the bottom edge.
    EXPECT_NEAR(right.Chars[6].Pen.y, -50.0f - fonts.Descent(20.0f), 1e-3f);
    TextLayout top = TextLayout::Build(fonts, chars, rect, {UIAlignment::UpperLeft, true, 1.0f});
    EXPECT_NEAR(top.Chars[0].Pen.x, -100.0f, 1e-3f);
    EXPECT_NEAR(top.Chars[0].Pen.y, 50.0f - fonts.Ascent(20.0f), 1e-3f);
    EXPECT_NEAR(top.Size.y, fonts.LineHeight(20.0f) * 2.0f, 1e-3f);
}

// The pen of each letter as the font itself places them: every advance and every pair's
// kerning, read straight from the font file.
std::vector<float> FontPens(const std::string& path, const std::u32string& text, float size) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info{};
    if (data.empty() ||
        stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
        return {};
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, size);
    std::vector<float> pens;
    int pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        pens.push_back(static_cast<float>(pen) * scale);
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(text[i]), &advance, &bearing);
        pen += advance;
        if (i + 1 < text.size()) {
            pen += stbtt_GetCodepointKernAdvance(&info, static_cast<int>(text[i]),
                                                 static_cast<int>(text[i + 1]));
        }
    }
    return pens;
}

TEST(TextLayout, PlacesEachLetterWhereTheFontsAdvancesAndKerningPutIt) {
    test::TestWorld t;
    Fonts& fonts = t.TheWorld.Get<Fonts>();
    ASSERT_TRUE(fonts.HasFont());
    const struct {
        const char* Utf8;
        std::u32string Codes;
    } cases[] = {
        {"Tap", U"Tap"},       {"Tea", U"Tea"},       {"Tu peux", U"Tu peux"},
        {"AVATAR", U"AVATAR"}, {"Yo, LT", U"Yo, LT"},
    };
    const float size = 40.0f;
    bool anyKerning = false;
    for (const auto& c : cases) {
        std::vector<float> expected = FontPens(Fonts::DefaultPath, c.Codes, size);
        ASSERT_EQ(expected.size(), c.Codes.size()) << c.Utf8;
        TextLayout layout = TextLayout::Build(fonts, TextMarkup::Parse(c.Utf8, size, Color::White()),
                                              {0, 0, 1000, 100}, {UIAlignment::UpperLeft, false, 1.0f});
        ASSERT_EQ(layout.Chars.size(), expected.size()) << c.Utf8;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(layout.Chars[i].Pen.x, expected[i], 1e-3f) << c.Utf8 << " letter " << i;
            const float plain = fonts.Advance(FontStyle::Regular, c.Codes[i], size);
            anyKerning = anyKerning || std::abs(layout.Chars[i].Advance - plain) > 0.01f;
        }
    }
    // The cases are only worth having if the font kerns some of their pairs.
    EXPECT_TRUE(anyKerning);
}

TEST(TextLayout, AWrappedLineCarriesNoKerningFromTheLineBefore) {
    test::TestWorld t;
    Fonts& fonts = t.TheWorld.Get<Fonts>();
    const float size = 40.0f;
    const float width = fonts.Advance(FontStyle::Regular, 'T', size) * 1.5f;
    // No room for a second letter: the "a" starts the next line at the left edge and the "T"
    // keeps its own advance.
    TextLayout layout =
        TextLayout::Build(fonts, TextMarkup::Parse("Ta", size, Color::White()), {0, 0, width, 200}, {});
    ASSERT_EQ(LinesOf(layout), (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(layout.Chars[1].Pen.x, 0.0f);
    EXPECT_NEAR(layout.Chars[0].Advance, fonts.Advance(FontStyle::Regular, 'T', size), 1e-4f);
}

// Each drawn character adds one quad of four vertices, which makes this the number of characters
// that show.
int QuadCount(TextBase& text) {
    UIMesh mesh;
    text.BuildMesh(mesh);
    return static_cast<int>(mesh.Vertices.size() / 4);
}

// "Hello you" has 9 characters, while the string with its tags is 16 units long. The limit counts
// characters without markup.
TEST(RichText, TheVisibleCharacterLimitHidesTheRest) {
    test::UIScene s;
    auto* field = s.Element("Field", {600, 200})->Add<RichText>();
    field->SetText("<b>Hello</b> you");
    // Without a font no quads are made, and the counts below would fail for a reason that has
    // nothing to do with the limit.
    ASSERT_TRUE(s.T.TheWorld.Get<Fonts>().HasFont());
    EXPECT_EQ(field->CharacterCount(), 9);
    EXPECT_EQ(field->TextLength(), 16);
    EXPECT_EQ(QuadCount(*field), 8); // the space draws nothing
    field->MaxVisibleCharacters = 3;
    EXPECT_EQ(QuadCount(*field), 3);
    EXPECT_EQ(field->VisibleCharacterCount(), 3);
    field->MaxVisibleCharacters = 0;
    EXPECT_EQ(QuadCount(*field), 0);
    EXPECT_EQ(field->CharacterCount(), 9); // the limit does not change the count
}

TEST(Fonts, AMissingFontFileIsReportedOnceAndTextsStillLayOut) {
    test::TestWorld t;
    // The path is set before the first text asks for a glyph or a width.
    t.TheWorld.Settings().SetString(Fonts::PathKey, "/nonexistent/font.ttf");
    Object* o = t.Make("Label");
    o->Add<UIRect>();
    auto* text = o->Add<Text>();
    text->SetText("abc");
    EXPECT_EQ(QuadCount(*text), 0);
    // Measuring still gives a width without a font. The quads are counted before and after it so
    // that several uses of the font are covered by the single error expected below.
    EXPECT_GT(text->PreferredSize(-1.0f).x, 0.0f);
    EXPECT_EQ(QuadCount(*text), 0);
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error,
                          "Fonts: cannot read the font file '/nonexistent/font.ttf'; texts will not show"));
}

// The glyph coverage (alpha) summed over the texels of uv = (u0, v0, u1, v1) in atlas.
float Coverage(const Texture& atlas, const Vec4& uv) {
    auto w = static_cast<float>(atlas.Width());
    auto h = static_cast<float>(atlas.Height());
    float covered = 0.0f;
    for (auto y = static_cast<int>(uv.y * h); y < static_cast<int>(uv.w * h); ++y) {
        for (auto x = static_cast<int>(uv.x * w); x < static_cast<int>(uv.z * w); ++x) {
            covered += atlas.GetPixel(x, y).a;
        }
    }
    return covered;
}

TEST(Fonts, GlyphsAreRasterisedIntoTheAtlasOnce) {
    test::TestWorld t;
    Fonts& fonts = t.TheWorld.Get<Fonts>();
    const GlyphImage& a = fonts.Glyph(FontStyle::Regular, 'A', 32);
    ASSERT_FALSE(a.Empty);
    Vec4 uv = a.UV;
    EXPECT_EQ(fonts.Glyph(FontStyle::Regular, 'A', 32).UV, uv);
    EXPECT_TRUE(fonts.Glyph(FontStyle::Regular, ' ', 32).Empty);
    // Some coverage lands inside the glyph's rectangle of the atlas.
    auto atlas = fonts.Atlas();
    EXPECT_GT(Coverage(*atlas, uv), 10.0f);
    EXPECT_FLOAT_EQ(atlas->GetPixel(0, 0).a, 0.0f);
}

TEST(Fonts, TheAtlasGrowsAsGlyphsFillItAndItsGlyphsKeepTheirPlaces) {
    test::TestWorld t;
    Fonts& fonts = t.TheWorld.Get<Fonts>();
    const Vec4 first = fonts.Glyph(FontStyle::Regular, 'A', 32).UV;
    ASSERT_EQ(fonts.Atlas()->Height(), Fonts::AtlasFirstHeight);
    const int generation = fonts.AtlasGeneration();
    // Large glyphs fill the first rows soon.
    std::vector<char32_t> added;
    for (char32_t c = 'B'; c <= 'Z' && fonts.AtlasGeneration() == generation; ++c) {
        fonts.Glyph(FontStyle::Regular, c, 160);
        added.push_back(c);
    }
    ASSERT_NE(fonts.AtlasGeneration(), generation) << "the atlas never grew";
    auto atlas = fonts.Atlas();
    EXPECT_EQ(atlas->Width(), Fonts::AtlasSize);
    EXPECT_EQ(atlas->Height(), 2 * Fonts::AtlasFirstHeight);
    EXPECT_EQ(fonts.AtlasResets(), 0);
    // The first glyph's rows stayed where they were, so its v halved.
    const Vec4 moved = fonts.Glyph(FontStyle::Regular, 'A', 32).UV;
    EXPECT_FLOAT_EQ(moved.x, first.x);
    EXPECT_FLOAT_EQ(moved.y, first.y / 2.0f);
    EXPECT_FLOAT_EQ(moved.w, first.w / 2.0f);
    EXPECT_GT(Coverage(*atlas, moved), 10.0f);
    for (char32_t c : added) {
        EXPECT_GT(Coverage(*atlas, fonts.Glyph(FontStyle::Regular, c, 160).UV), 100.0f)
            << static_cast<char>(c);
    }
}

TEST(Text, ATextThatGrowsTheAtlasAsItIsBuiltDrawsEveryGlyphFromTheGrownAtlas) {
    test::UIScene s;
    auto* field = s.Element("Field", {6000, 600})->Add<Text>();
    field->FontSize = 150.0f;
    field->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    Fonts& fonts = s.T.TheWorld.Get<Fonts>();
    ASSERT_TRUE(fonts.HasFont());
    const int generation = fonts.AtlasGeneration();
    UIMesh grown;
    field->BuildMesh(grown);
    ASSERT_NE(fonts.AtlasGeneration(), generation) << "the text did not grow the atlas";
    EXPECT_EQ(grown.MainTexture, fonts.Atlas());
    // Built again, with every glyph already in the atlas: the same quads.
    UIMesh again;
    field->BuildMesh(again);
    EXPECT_EQ(fonts.AtlasGeneration(), generation + 1);
    ASSERT_EQ(grown.Vertices.size(), 26u * 4u);
    ASSERT_EQ(grown.Vertices.size(), again.Vertices.size());
    EXPECT_EQ(grown.Indices, again.Indices);
    for (std::size_t i = 0; i < grown.Vertices.size(); ++i) {
        EXPECT_EQ(grown.Vertices[i].UV, again.Vertices[i].UV) << "vertex " << i;
    }
}

struct ScaleCase {
    const char* Name;
    Vec2 Rect;      // the field's rectangle
    float Scale;    // the player's text size
    float ShownLow; // the font size shown lies in [ShownLow, ShownHigh]
    float ShownHigh;
};

TEST(Text, ThePlayersTextSizeScalesTheFontAsFarAsTheRectangleAllows) {
    // Font size 30: "Start the game" takes about 230 x 35 units at size 30.
    const ScaleCase cases[] = {
        {"room to spare grows fully", {600, 200}, 1.5f, 45.0f, 45.0f},
        {"smaller always fits", {600, 200}, 0.85f, 25.5f, 25.5f},
        {"a tight box grows only to its edge", {260, 44}, 1.5f, 30.01f, 44.9f},
        {"a text too big already keeps its size", {80, 20}, 1.5f, 30.0f, 30.0f},
        {"the default leaves it alone", {260, 44}, 1.0f, 30.0f, 30.0f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::UIScene s;
        auto* field = s.Element("Label", c.Rect)->Add<Text>();
        field->FontSize = 30.0f;
        field->WordWrap = false;
        field->SetText("Start the game");
        Fonts& fonts = s.T.TheWorld.Get<Fonts>();
        ASSERT_TRUE(fonts.HasFont());
        Vec2 base = field->Layout().Size;
        fonts.SetTextScale(c.Scale);
        float shown = field->ShownFontSize();
        EXPECT_GE(shown, c.ShownLow);
        EXPECT_LE(shown, c.ShownHigh);
        Vec2 used = field->Layout().Size;
        if (base.x <= c.Rect.x && base.y <= c.Rect.y) {
            // Whatever fitted before still fits.
            EXPECT_LE(used.x, c.Rect.x + 0.5f);
            EXPECT_LE(used.y, c.Rect.y + 0.5f);
        }
        // A fitter makes room for the whole scaled size.
        EXPECT_NEAR(field->PreferredSize(-1.0f).x, base.x * c.Scale, base.x * 0.03f);
    }
}

TEST(Text, AWrappedTextTakesMoreLinesAtALargerSizeAndStaysInItsBox) {
    test::UIScene s;
    auto* field = s.Element("Label", {300, 300})->Add<RichText>();
    field->FontSize = 30.0f;
    field->SetText("A longer sentence that wraps over a few lines of its box");
    Fonts& fonts = s.T.TheWorld.Get<Fonts>();
    int linesBefore = static_cast<int>(field->Layout().LineWidths.size());
    fonts.SetTextScale(1.5f);
    const TextLayout& layout = field->Layout();
    EXPECT_GT(static_cast<int>(layout.LineWidths.size()), linesBefore);
    EXPECT_LE(layout.Size.x, 300.5f);
    EXPECT_LE(layout.Size.y, 300.5f);
    EXPECT_GT(field->ShownFontSize(), 30.0f);
    // Out-of-range and broken factors are kept sane.
    fonts.SetTextScale(100.0f);
    EXPECT_FLOAT_EQ(fonts.TextScale(), Fonts::MaxTextScale);
    fonts.SetTextScale(std::nanf(""));
    EXPECT_FLOAT_EQ(fonts.TextScale(), 1.0f);
}

// A grown bubble's field: the text wraps over two lines that fill nearly the whole width at its
// own size; in a box half as large again at the text size 1.5 it shows at (nearly) the full
// size, wrapped within the tenth it keeps free, rather than shrunk to the size at which lines
// wrapped at the box's edge happen to stop short of it.
TEST(Text, AWrappedTextInAGrownBoxWrapsWithinTheRoomItKeepsFree) {
    const char* sentences[] = {
        "Hey, that crab pinched me! Throw my puppet at it!",
        "Hé, ce crabe m'a pincée ! Lance-lui ma marionnette !",
    };
    for (const char* sentence : sentences) {
        SCOPED_TRACE(sentence);
        test::UIScene s;
        Object* label = s.Element("Label", {490, 130});
        auto* field = label->Add<RichText>();
        field->FontSize = 34.0f;
        field->Alignment = UIAlignment::MiddleCenter;
        field->SetText(sentence);
        Vec2 laidOut = field->Layout().Size;
        ASSERT_LE(laidOut.x, 490.5f);
        ASSERT_LE(laidOut.y, 130.5f);
        label->Get<UIRect>()->SetSizeDelta({735, 195});
        s.T.TheWorld.Get<Fonts>().SetTextScale(1.5f);
        const TextLayout& layout = field->Layout();
        EXPECT_GE(field->ShownFontSize(), 34.0f * 1.5f * 0.95f);
        EXPECT_LE(layout.Size.x, 735.0f * TextBase::MaxFill + 0.5f);
        EXPECT_LE(layout.Size.y, 195.0f * TextBase::MaxFill + 0.5f);
    }
}

TEST(Text, TakesTheTranslationOfALocalizedTextOnItsObject) {
    test::UIScene s;
    Object* o = s.Element("Label", {100, 40});
    auto* text = o->Add<Text>();
    text->SetText("old");
    auto* loc = o->Add<LocalizedText>();
    loc->Term = "greeting";
    loc->Apply();
    // Compared with what the component itself returns for the term, so the test does not depend on
    // the wording of a translation.
    EXPECT_EQ(text->GetText(), loc->Text());
    EXPECT_NE(text->GetText(), "old");
    EXPECT_FALSE(s.T.Log.HasContaining(LogLevel::Error, "no text component"));
}

} // namespace
} // namespace pw
