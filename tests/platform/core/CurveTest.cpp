/*
 * Checks curve evaluation against a table of cases, then reading a curve from JSON. The table
 * covers times outside the keys, where the end values hold, and how key slopes bend a segment. It
 * also covers two keys at one time, where the earlier key's value wins at that exact time. Each
 * row becomes a separately named test.
 */
#include "platform/core/Curve.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using pw::Curve;

struct CurveCase {
    const char* Name;
    Curve TheCurve;
    float Time;
    float Expected;
};

class CurveValues : public ::testing::TestWithParam<CurveCase> {};

// Compares with a small tolerance, since the interpolation is done in floating point.
TEST_P(CurveValues, EvaluateFollowsTheKeysAndTheirSlopes) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.TheCurve.Evaluate(c.Time), c.Expected, 1e-4f) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, CurveValues,
    ::testing::Values(CurveCase{"empty curve", Curve{}, 0.5f, 0.0f},
                      CurveCase{"one key everywhere", Curve::Constant(3.0f), -2.0f, 3.0f},
                      CurveCase{"linear at a quarter", Curve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
                      CurveCase{"linear holds after the end", Curve::Linear(0, 0, 2, 4), 5.0f, 4.0f},
                      CurveCase{"linear holds before the start", Curve::Linear(1, 2, 2, 4), 0.0f, 2.0f},
                      CurveCase{"ease in-out at the middle", Curve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
                      // Flat ends: h01(0.25) = 0.15625.
                      CurveCase{"ease in-out starts slow", Curve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
                      // A steep start overshoots: h10(0.5) * 8 + h01(0.5) = 1 + 0.5.
                      CurveCase{"slopes scale the segment", Curve{{{0, 0, 0, 8}, {1, 1, 0, 0}}}, 0.5f, 1.5f},
                      // Slopes are per time unit: a segment twice as long bends the same way.
                      CurveCase{"slopes per time unit", Curve{{{0, 0, 0, 4}, {2, 1, 0, 0}}}, 1.0f, 1.5f},
                      CurveCase{"keys at one time jump", Curve{{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}}},
                                1.0f, 0.0f}),
    [](const ::testing::TestParamInfo<CurveCase>& param) {
        // GoogleTest rejects spaces and punctuation in parameter names, so "linear at a quarter"
        // becomes "linear_at_a_quarter". Case names must still differ after this replacement.
        std::string name = param.param.Name;
        for (char& ch : name) {
            // The cast is needed because isalnum has undefined behaviour for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST(Curve, ReadsFromDataWithSlopesOptional) {
    pw::ReadContext rc;
    Curve curve;
    pw::Value data =
        pw::Value::parse(R"({"Keys": [{"Time": 0, "Value": 1}, {"Time": 1, "Value": 3, "InTangent": 2}]})");
    ASSERT_TRUE(pw::Serializer<Curve>::Read(data, curve, rc));
    ASSERT_EQ(curve.Keys.size(), 2u);
    // The first key gives no slopes, so its OutTangent must read as 0 without adding an error.
    EXPECT_EQ(curve.Keys[0].OutTangent, 0.0f);
    EXPECT_EQ(curve.Keys[1].InTangent, 2.0f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 3.0f, 1e-5f);
    EXPECT_EQ(rc.ErrorCount, 0);
}

} // namespace
