/*
 * Checks how one rich text tag is read at a given offset into a text. The result carries the tag's
 * length, name, value and kind, and a length of 0 means that the "<" there is an ordinary
 * character.
 */
#include "platform/core/RichTextTag.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

struct TagCase {
    const char* Text;
    // Counts both angle brackets but not the text after the tag, so "bold" adds nothing to the 3
    // of the first case.
    std::size_t Length;
    const char* Name;
    const char* Value;
    bool Closing;
    bool SelfClosing;
};

TEST(RichTextTag, ReadsNameValueAndKindOfEachTag) {
    // Names come out in lower case, quotes around a value are dropped, a bare #ff0000 is read as
    // color with that value, and br closes itself with or without a slash.
    const TagCase cases[] = {
        {"<b>bold", 3, "b", "", false, false},
        {"</B>", 4, "b", "", true, false},
        {"<#ff0000>red", 9, "color", "#ff0000", false, false},
        {"<color=\"red\">", 13, "color", "red", false, false},
        {"<size=120%>", 11, "size", "120%", false, false},
        {"<br>", 4, "br", "", false, true},
        {"<br/>", 5, "br", "", false, true},
        {"<sprite=3 />", 12, "sprite", "3", false, true},
        {"<x-y_z>", 7, "x-y_z", "", false, false},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.Text);
        RichTextTag tag = ReadRichTextTag(c.Text, 0);
        EXPECT_EQ(tag.Length, c.Length);
        EXPECT_EQ(tag.Name, c.Name);
        EXPECT_EQ(tag.Value, c.Value);
        EXPECT_EQ(tag.Closing, c.Closing);
        EXPECT_EQ(tag.SelfClosing, c.SelfClosing);
    }
}

TEST(RichTextTag, ALessThanThatStartsNoTagIsACharacter) {
    for (const char* text : {"<", "</", "< b>", "<3", "<b", "<b\n>", "<b <i>", "</>"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadRichTextTag(text, 0).Length, 0u);
    }
}

TEST(RichTextTag, ReadsATagInTheMiddleOfText) {
    // Offset 6 is the second "<", after "a ", the opening tag and "b".
    RichTextTag tag = ReadRichTextTag("a <i>b</i>", 6);
    EXPECT_EQ(tag.Length, 4u);
    EXPECT_TRUE(tag.Closing);
    EXPECT_EQ(tag.Name, "i");
}

} // namespace
} // namespace pw
