/*
 * Checks typing out rich text one visible character at a time. VisibleCount tells how many
 * characters show, Prefix cuts the text after a given number of them while keeping its tags
 * balanced, and a text tween hands growing prefixes to a setter. The first two are tested on
 * tables, the tween on the fixture's clock.
 */
#include "platform/tween/TextTyping.h"
#include "TweenFixture.h"

namespace pw {
namespace {

TEST(TextTyping, CountsOnlyTheCharactersThatShow) {
    struct Case {
        const char* text;
        int visible;
    };
    // In the last case the escapes encode one two-byte and one three-byte character, so 10 bytes
    // count as 7.
    const Case cases[] = {
        {"", 0},
        {"Hello", 5},
        {"<b>Hi</b> you", 6},
        {"<color=#FF0000>red</color>", 3},
        {"<#ff0000>red</color>", 3},
        {"line<br/>two", 7},
        {"a < b", 5},                     // not a tag
        {"<b unclosed", 11},              // no '>' before the end: plain text
        {"h\xC3\xA9llo \xE2\x9D\xA4", 7}, // UTF-8: one character per code point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextTyping::VisibleCount(c.text), c.visible);
    }
}

TEST(TextTyping, APrefixKeepsTagsWholeAndClosesTheOpenOnes) {
    struct Case {
        const char* text;
        int count;
        const char* expected;
    };
    // Missing closing tags are added innermost first, and a tag that is just a hex colour is
    // closed as color. A line break stays open. A count past the end gives the whole text, and 0
    // gives an empty string without tags.
    const Case cases[] = {
        {"<b>bold</b> text", 2, "<b>bo</b>"},
        {"<b>bold</b> text", 5, "<b>bold</b> "},
        {"<i><b>xy</b>z</i>!", 1, "<i><b>x</b></i>"},
        {"<i><b>xy</b>z</i>!", 3, "<i><b>xy</b>z</i>"},
        {"<size=20><color=#00FF00>go</color></size>", 1, "<size=20><color=#00FF00>g</color></size>"},
        {"<#00ff00>go</color>", 1, "<#00ff00>g</color>"},
        {"a<br>b", 2, "a<br>b"},
        {"a < b", 3, "a <"},
        {"h\xC3\xA9llo", 2, "h\xC3\xA9"},
        {"<b>all</b>", 3, "<b>all</b>"},
        {"<b>all</b>", 10, "<b>all</b>"},
        {"<b>all</b>", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.count));
        EXPECT_EQ(TextTyping::Prefix(c.text, c.count), c.expected);
    }
}

using TextTweenTest = test::TweenFixture;

TEST_F(TextTweenTest, ATextTweenTypesInOrderAndWritesOnlyWhenTheTextChanges) {
    const std::string text = "<b>Hi</b> there"; // 8 characters
    std::vector<std::string> written;
    Service
        .TypeText(
            nullptr, [&](const std::string& s) { written.push_back(s); }, text, 0.5f)
        .SetEase(Ease::Linear);
    // Eight characters in 0.5 s make 16 a second, so four show by now: H, i, the space and t.
    Seconds(0.25);
    // Checked first, because back() on an empty vector is undefined.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), "<b>Hi</b> t");
    Seconds(0.25);
    EXPECT_EQ(written.back(), text);
    // Each write shows one more character than the one before, in the order of the text.
    for (std::size_t i = 0; i < written.size(); ++i) {
        int shown = TextTyping::VisibleCount(written[i]);
        EXPECT_EQ(written[i], TextTyping::Prefix(text, shown));
        if (i > 0) {
            // A repeated write would add 0 and fail. Steps longer than 1/16 s would skip
            // characters and fail too.
            EXPECT_EQ(shown, TextTyping::VisibleCount(written[i - 1]) + 1);
        }
    }
}

TEST_F(TextTweenTest, AZeroLengthTextTweenSetsTheWholeTextAtOnce) {
    std::string field = "old";
    Service.TypeText(
        nullptr, [&](const std::string& s) { field = s; }, " ", 0.0f);
    // With no time to spread the text over, a single step has to deliver it.
    T.Step();
    EXPECT_EQ(field, " ");
}

} // namespace
} // namespace pw
