/*
 * Checks the easing curves as plain functions of progress, with no world or frames. The tests pin
 * what holds for every curve, then compare single points with closed formulas, check mirror
 * symmetry and measure what the shape settings change. The batch form is held to exactly the
 * results of the single form. AllEases feeds the tests that loop over all curves, and Peak serves
 * the one about overshoot and amplitude.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace pw {
namespace {

// Built from the enum's own entries, so a curve added there is covered by the looping tests
// without a change here. The null pointer only carries the type that picks the enum.
std::vector<Ease> AllEases() {
    std::vector<Ease> out;
    for (const EnumEntry& e : PwEnumEntries(static_cast<Ease*>(nullptr))) {
        out.push_back(static_cast<Ease>(e.Number));
    }
    return out;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(EaseName(ease));
        // Compared exactly, with no tolerance: a rounding error in the last bit at either end
        // fails the test.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // Progress outside 0..1 is held at the ends.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    }
}

TEST(Ease, EachFamilyPassesItsMidValue) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The overshoot the back curves use when no shape is passed. With it InBack at 0.5 gives 0.25
    // * (2.70158 * 0.5 - 1.70158) = -0.0877, below the start, and OutBack gives 1.0877, past the
    // end.
    const float s = 1.70158f;
    // InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and at 0.75 it is 1 - 2 * 0.25^2 = 0.875. OutBounce
    // at 0.5 lies in its second arc: 7.5625 * 0.04545^2 + 0.75 = 0.7656.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(Pi / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(Pi / 4.0f)},
        {Ease::InOutSine, 0.25f, (1.0f - std::cos(Pi / 4.0f)) / 2.0f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InExpo, 0.5f, std::exp2(-5.0f)},
        {Ease::OutExpo, 0.5f, 1.0f - std::exp2(-5.0f)},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, 0.25f * ((s + 1.0f) * 0.5f - s)},
        {Ease::OutBack, 0.5f, 1.0f - 0.25f * ((s + 1.0f) * 0.5f - s)},
        // Half a period in, the swing is at its farthest past the end value.
        {Ease::OutElastic, 0.15f, 1.0f + std::exp2(-1.5f)},
        {Ease::InElastic, 0.85f, -std::exp2(-1.5f)},
        {Ease::OutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        {Ease::InBounce, 0.5f, 1.0f - (7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, InOutCurvesAreSymmetricAboutTheMiddle) {
    const Ease inOut[] = {Ease::InOutSine,    Ease::InOutQuad,  Ease::InOutCubic, Ease::InOutQuart,
                          Ease::InOutQuint,   Ease::InOutExpo,  Ease::InOutCirc,  Ease::InOutBack,
                          Ease::InOutElastic, Ease::InOutBounce};
    for (Ease ease : inOut) {
        SCOPED_TRACE(EaseName(ease));
        EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-5f);
        // InOutQuad, for one, gives 0.18 at 0.3 and 0.82 at 0.7, which add up to 1.
        for (float t : {0.1f, 0.3f, 0.45f}) {
            EXPECT_NEAR(Evaluate(ease, t) + Evaluate(ease, 1.0f - t), 1.0f, 1e-5f);
        }
    }
}

// Takes the highest of 1001 evenly spaced samples, both ends included. For a curve that ends at 1
// the result is at least 1; the true peak may lie slightly higher, between two samples.
float Peak(Ease ease, const EaseShape& shape) {
    float peak = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        peak = std::max(peak, Evaluate(ease, static_cast<float>(i) / 1000.0f, shape));
    }
    return peak;
}

TEST(Ease, BackOvershootAndElasticAmplitudeSetHowFarTheCurveSwingsPast) {
    EaseShape small;
    small.Overshoot = 0.5f;
    small.Amplitude = 0.2f;
    EaseShape large;
    large.Overshoot = 3.0f;
    EXPECT_GT(Peak(Ease::OutBack, small), 1.0f);
    EXPECT_GT(Peak(Ease::OutBack, large), Peak(Ease::OutBack, small));
    // Lower means a deeper dip before the start: 0.09 * (4 * 0.3 - 3) = -0.162 against 0.09 * (1.5
    // * 0.3 - 0.5) = -0.0045.
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f, large), Evaluate(Ease::InBack, 0.3f, small));

    // At half a period the full swing passes the end by 2^-1.5; a fifth of the amplitude stays
    // short of it there.
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.15f, small), 1.0f - std::exp2(-1.5f) * 0.6f, 1e-5f);
    EXPECT_GT(Peak(Ease::OutElastic, EaseShape{}), Peak(Ease::OutElastic, small));

    // A period of 0.6 puts the half period at 0.3. The decay still follows progress alone, 2^(-10
    // * 0.3) = 2^-3, so the value there is 1.125.
    EaseShape slow;
    slow.Period = 0.6f;
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.3f, slow), 1.0f + std::exp2(-3.0f), 1e-5f);
}

TEST(Ease, ABatchEasesEveryValueAsOneAtATime) {
    // Progress below 0 and above 1, both ends, and points close to either side of the middle,
    // where the in-out curves change halves.
    const float ts[] = {-0.5f, 0.0f, 0.05f, 0.2f, 0.45f, 0.5f, 0.55f, 0.8f, 0.999f, 1.0f, 1.5f};
    constexpr std::size_t n = std::size(ts);
    EaseShape shape;
    shape.Overshoot = 2.5f;
    shape.Amplitude = 0.4f;
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(EaseName(ease));
        for (const EaseShape& s : {EaseShape{}, shape}) {
            float values[n + 1];
            std::copy(std::begin(ts), std::end(ts), values);
            values[n] = 42.0f; // past the batch: left alone
            EvaluateAll(ease, values, n, s);
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_EQ(values[i], Evaluate(ease, ts[i], s)) << "at " << ts[i];
            }
            EXPECT_EQ(values[n], 42.0f);
        }
    }
}

TEST(Ease, NamesReadFromDataAsInContent) {
    ReadContext rc;
    // Starts at a value other than the one read, so a read that leaves it alone is caught.
    Ease ease = Ease::Linear;
    EXPECT_TRUE(Serializer<Ease>::Read(Value("InOutSine"), ease, rc));
    EXPECT_EQ(ease, Ease::InOutSine);
    EXPECT_STREQ(EaseName(Ease::OutBack), "OutBack");
    WriteContext wc;
    EXPECT_EQ(Serializer<Ease>::Write(Ease::OutQuad, wc), Value("OutQuad"));
}

} // namespace
} // namespace pw
