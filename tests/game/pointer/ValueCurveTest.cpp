/*
 * Checks a curve made of time and value keys: straight lines between keys, constant values beyond
 * the ends, a jump where two keys share a time.
 */
#include "game/pointer/ValueCurve.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

TEST(ValueCurve, JoinsItsKeysByStraightLinesAndHoldsItsEnds) {
    const ValueCurve curve{{{0.0f, 1.0f}, {1.0f, 0.5f}, {3.0f, 1.5f}}};
    const struct {
        float Time;
        float Expected;
    } cases[] = {{-1.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.75f}, {1.0f, 0.5f},
                 {2.0f, 1.0f},  {3.0f, 1.5f}, {9.0f, 1.5f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(curve.Evaluate(c.Time), c.Expected) << "at " << c.Time;
    }
    // Without keys there is no end value to hold, and the result is 0.
    EXPECT_EQ(ValueCurve{}.Evaluate(0.5f), 0.0f);
}

TEST(ValueCurve, KeysAtOneTimeJumpToTheLaterValue) {
    const ValueCurve curve{{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 4.0f}, {2.0f, 4.0f}}};
    // At exactly 1 the earlier key still answers.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 4.0f);
}

} // namespace
} // namespace pw::game
