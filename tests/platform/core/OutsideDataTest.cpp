// Text and paths that come from outside: bytes that are not UTF-8 characters, paths out of content.
#include "support/TestWorld.h"

#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace pw {
namespace {

// Every case that does not decode gives one U+FFFD for each of its bytes, not one for the whole
// sequence: E0 80 AF comes out as three replacements and the cut-short E2 82 as two. Code that
// measures or wraps decoded text depends on that count, so a decoder that merged them would fail
// here.
TEST(Utf8, OverlongFormsSurrogatesAndValuesPastTheLastCharacterDecodeAsReplacements) {
    struct Case {
        const char* Bytes;
        std::u32string Expected;
    };
    const Case cases[] = {
        {"a\xC3\xA9", U"a\u00E9"},                         // e acute
        {"\xE2\x82\xAC", U"\u20AC"},                       // euro sign
        {"\xF0\x9F\x98\x80", U"\U0001F600"},               // an emoji
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // "/" in two bytes
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},           // "/" in three bytes
        {"\xF0\x82\x82\xAC", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // euro sign in four bytes
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // a high surrogate
        {"\xED\xBF\xBF", U"\uFFFD\uFFFD\uFFFD"},           // a low surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\xE2\x82", U"\uFFFD\uFFFD"},                     // cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.Bytes), c.Expected) << c.Bytes;
    }
}

// The file is really written at the place the path leads to, so a null result can only come from
// the path being refused and not from a missing file. The second path starts inside a subfolder
// and climbs out again, which a check of the first characters alone would let through.
TEST(AssetDb, APathOutOfTheContentFolderIsRefused) {
    test::TestWorld t;
    std::string outside = t.TheWorld.Assets().FullPath("../outside.json");
    test::WriteFile(outside, R"({"type": "Template", "object": {"name": "Out"}})");
    EXPECT_EQ(t.TheWorld.Assets().Load("../outside.json", nullptr), nullptr);
    EXPECT_EQ(t.TheWorld.Assets().Load("templates/../../outside.json", nullptr), nullptr);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error,
                          "../outside.json: asset paths stay inside the content folder (no \"..\")"));
}

// Three loads of the same unchanged bad file must give one full parse error and two short
// reminders. Writing new content to the same path has to make the next load read it again, so the
// remembered failure cannot last for the life of the world.
TEST(AssetDb, ABrokenFileIsReadAndReportedOnceUntilItChanges) {
    test::TestWorld t;
    std::string file = t.TheWorld.Assets().FullPath("templates/Bad.json");
    test::WriteFile(file, "{ not json");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.TheWorld.Assets().Load("templates/Bad.json", nullptr), nullptr);
    }
    int full = 0;
    int shortLines = 0;
    for (const auto& line : t.Log.Lines) {
        full += line.second.find("not valid JSON") != std::string::npos ? 1 : 0;
        shortLines +=
            line.second.find("could not be loaded (its errors are listed above)") != std::string::npos ? 1
                                                                                                       : 0;
    }
    EXPECT_EQ(full, 1);
    EXPECT_EQ(shortLines, 2);
    test::WriteFile(file, R"({"type": "Template", "object": {"name": "Good"}})");
    EXPECT_NE(t.TheWorld.Assets().Load("templates/Bad.json", nullptr), nullptr);
}

} // namespace
} // namespace pw
