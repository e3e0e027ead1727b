// What content can ask of a text is bounded: an absurd font size or a text of a megabyte is laid
// out within bounds, with one warning naming the object, and the text is still drawn.
#include "UITestScene.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <limits>

namespace pw {
namespace {

TEST(TextBounds, AFontSizeOutOfBoundsIsLaidOutAtTheNearestBoundWithOneWarning) {
    struct Case {
        float Size;
        float Laid;
    };
    const Case cases[] = {
        {1e9f, TextBase::MaxFontSize},
        {-3.0f, TextBase::MinFontSize},
        {0.0f, TextBase::MinFontSize},
        {std::numeric_limits<float>::quiet_NaN(), 36.0f},
        {40.0f, 40.0f},
    };
    for (const Case& c : cases) {
        test::UIScene ui;
        auto* text = ui.Element("Label", {300.0f, 100.0f})->Add<RichText>();
        text->FontSize = c.Size;
        text->SetText("Hi");
        text->Layout();
        text->Layout();
        EXPECT_EQ(text->FontSize, c.Laid) << c.Size;
        const int warnings = c.Size == 40.0f ? 0 : 1;
        EXPECT_EQ(ui.T.Log.Count(LogLevel::Warning), warnings) << c.Size;
        if (warnings == 1) {
            EXPECT_TRUE(ui.T.Log.HasContaining(LogLevel::Warning, "RichText on 'Canvas/Label': FontSize "))
                << c.Size;
        }
        if (ui.T.TheWorld.Get<Fonts>().HasFont()) {
            EXPECT_FALSE(text->Layout().Chars.empty()) << c.Size;
        }
    }
}

TEST(TextBounds, ATextBeyondTheLengthBoundIsCutAtAWholeCharacterWithOneWarning) {
    test::UIScene ui;
    auto* text = ui.Element("Bubble", {300.0f, 100.0f})->Add<RichText>();
    // Two-byte characters, so the bound falls inside one unless the cut steps back.
    std::string huge;
    for (int i = 0; i < 500000; ++i) {
        huge += "\xC3\xA9";
    }
    huge = "x" + huge;
    text->SetText(huge);
    text->Layout();
    text->SetText(huge);
    text->Layout();
    EXPECT_LE(text->GetText().size(), TextBase::MaxTextLength);
    EXPECT_GE(text->GetText().size(), TextBase::MaxTextLength - 1);
    EXPECT_EQ(static_cast<unsigned char>(text->GetText().back()), 0xA9); // ends on a whole "é"
    EXPECT_EQ(ui.T.Log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(ui.T.Log.HasContaining(LogLevel::Warning,
                                       "RichText on 'Canvas/Bubble': a text of 1000001 bytes is cut to"));
}

} // namespace
} // namespace pw
