// Text and paths that come from outside: bytes that are not UTF-8 characters, paths out of content.
#include "support/TestWorld.h"

#include "platform/core/Serializer.h"
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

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

// A number past the float range would be read as infinity; every float field refuses it and
// keeps its value, and a vector or colour with one such component is refused whole.
TEST(Serializer, NumbersPastTheFloatRangeAreRefusedAndTheFieldKeepsItsValue) {
    struct Case {
        const char* Json;
        bool Read;
    };
    const Case cases[] = {
        {"3.0e38", true},         {"-3.0e38", true},       {"18446744073709551615", true},
        {"1e39", false},          {"-1e39", false},        {"1e308", false},
        {"[1, 1e39]", false},     {"[1e39, 2, 3]", false}, {"[1, 2, 3, 1e300]", false},
        {"[0.5, 1, 0.25]", true},
    };
    for (const Case& c : cases) {
        Value v = Value::parse(c.Json);
        std::vector<std::string> errors;
        ReadContext rc;
        rc.Errors = &errors;
        bool read = false;
        bool kept = true;
        if (v.is_number()) {
            float f = 7.0f;
            read = Serializer<float>::Read(v, f, rc);
            kept = f == 7.0f;
            if (read) {
                EXPECT_FLOAT_EQ(f, v.get<float>()) << c.Json;
            }
            Quat q(1.0f, 0.0f, 0.0f, 0.0f);
            EXPECT_EQ(Serializer<Quat>::Read(v, q, rc), c.Read) << c.Json << " as a rotation";
        } else if (v.size() == 2) {
            Vec2 p(7.0f);
            read = Serializer<Vec2>::Read(v, p, rc);
            kept = p == Vec2(7.0f);
        } else {
            Color col(0.1f, 0.2f, 0.3f, 0.4f);
            read = Serializer<Color>::Read(v, col, rc);
            kept = col.r == 0.1f && col.g == 0.2f && col.b == 0.3f && col.a == 0.4f;
        }
        EXPECT_EQ(read, c.Read) << c.Json;
        EXPECT_EQ(kept, !c.Read) << c.Json;
        if (!c.Read) {
            ASSERT_FALSE(errors.empty()) << c.Json;
            EXPECT_NE(errors.front().find("a number beyond the float range"), std::string::npos)
                << errors.front();
        } else {
            EXPECT_TRUE(errors.empty()) << c.Json;
        }
    }
}

// Integer fields take whole numbers within their type, also written as floats (2.0, 1e3); a
// number past the type (5.5e91 was converted to an integer unchecked) is refused, not cut.
TEST(Serializer, IntegersOutsideTheirTypeAreRefusedAndTheFieldKeepsItsValue) {
    struct Case {
        const char* Json;
        std::optional<long long> AsInt;  // the value read into an int field, or refused
        std::optional<long long> AsUint; // the same into an unsigned 32-bit field
        bool Whole;                      // refused for its range, not for a fraction
    };
    const Case cases[] = {
        {"5", 5, 5, true},
        {"2.0", 2, 2, true},
        {"1e3", 1000, 1000, true},
        {"-2147483648", -2147483648LL, std::nullopt, true},
        {"-1", -1, std::nullopt, true},
        {"3000000000", std::nullopt, 3000000000LL, true},
        {"4294967296", std::nullopt, std::nullopt, true},
        {"2147483648.0", std::nullopt, 2147483648LL, true},
        {"5.5e91", std::nullopt, std::nullopt, true},
        {"-5.5e91", std::nullopt, std::nullopt, true},
        {"18446744073709551615", std::nullopt, std::nullopt, true},
        {"2.5", std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        Value v = Value::parse(c.Json);
        std::vector<std::string> errors;
        ReadContext rc;
        rc.Errors = &errors;
        int i = 7;
        std::uint32_t u = 7;
        EXPECT_EQ(Serializer<int>::Read(v, i, rc), c.AsInt.has_value()) << c.Json;
        EXPECT_EQ(i, c.AsInt.value_or(7)) << c.Json;
        EXPECT_EQ(Serializer<std::uint32_t>::Read(v, u, rc), c.AsUint.has_value()) << c.Json;
        EXPECT_EQ(u, static_cast<std::uint32_t>(c.AsUint.value_or(7))) << c.Json;
        const std::size_t refusals = (c.AsInt ? 0u : 1u) + (c.AsUint ? 0u : 1u);
        ASSERT_EQ(errors.size(), refusals) << c.Json;
        for (const std::string& e : errors) {
            EXPECT_NE(e.find(c.Whole ? "an integer beyond the int range" : "expected an integer"),
                      std::string::npos)
                << e;
        }
    }
}

TEST(AssetDb, APathOutOfTheContentFolderIsRefused) {
    // The content folder one level inside a temporary folder of the test's own, so that the file
    // planted beside it goes with that folder (not left in the system's temporary folder).
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.ContentDir += "/content";
    std::filesystem::create_directories(options.ContentDir);
    test::TestWorld t(options);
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
