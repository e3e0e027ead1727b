/*
 * Checks that a gradient evaluates its colour keys and alpha keys independently, in blended and
 * fixed modes, with no keys at all and after reading from JSON. Times outside the keys take the
 * nearest end value.
 */
#include "platform/core/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using pw::Color;
using pw::Gradient;

bool Near(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
           std::fabs(a.a - b.a) < 1e-4f;
}

Gradient RedGreenBlue(Gradient::BlendMode mode) {
    Gradient g;
    g.ColorKeys = {{0.0f, Color(1, 0, 0)}, {0.5f, Color(0, 1, 0)}, {1.0f, Color(0, 0, 1)}};
    g.AlphaKeys = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    g.Mode = mode;
    return g;
}

TEST(Gradient, BlendsColourAndAlphaKeysApart) {
    Gradient g = RedGreenBlue(Gradient::BlendMode::Blend);
    EXPECT_TRUE(Near(g.Evaluate(0.0f), Color(1, 0, 0, 0)));
    // Time 0.25 is halfway between the red key at 0 and the green key at 0.5, but only a quarter
    // of the way along the alpha keys.
    EXPECT_TRUE(Near(g.Evaluate(0.25f), Color(0.5f, 0.5f, 0, 0.25f)));
    EXPECT_TRUE(Near(g.Evaluate(0.75f), Color(0, 0.5f, 0.5f, 0.75f)));
    EXPECT_TRUE(Near(g.Evaluate(2.0f), Color(0, 0, 1, 1)));
    EXPECT_TRUE(Near(g.Evaluate(-1.0f), Color(1, 0, 0, 0)));
}

TEST(Gradient, FixedModeHoldsTheEarlierKey) {
    Gradient g = RedGreenBlue(Gradient::BlendMode::Fixed);
    EXPECT_TRUE(Near(g.Evaluate(0.49f), Color(1, 0, 0, 0)));
    // Alpha is held as well: its next key is at 1, so it is still 0 here.
    EXPECT_TRUE(Near(g.Evaluate(0.51f), Color(0, 1, 0, 0)));
}

TEST(Gradient, WithoutKeysIsOpaqueWhite) {
    EXPECT_TRUE(Near(Gradient{}.Evaluate(0.3f), Color::White()));
}

TEST(Gradient, ReadsFromData) {
    pw::ReadContext rc;
    Gradient g;
    pw::Value data = pw::Value::parse(R"({"ColorKeys": [{"Time": 0, "Color": "#000000"},
        {"Time": 1, "Color": "#ffffff"}], "AlphaKeys": [{"Time": 0, "Alpha": 0.5}], "Mode": "Fixed"})");
    ASSERT_TRUE(pw::Serializer<Gradient>::Read(data, g, rc));
    EXPECT_EQ(rc.ErrorCount, 0);
    ASSERT_EQ(g.ColorKeys.size(), 2u);
    EXPECT_EQ(g.Mode, Gradient::BlendMode::Fixed);
    // Fixed mode keeps the black key from time 0 until time 1, and the single alpha key applies
    // throughout.
    EXPECT_TRUE(Near(g.Evaluate(0.9f), Color(0, 0, 0, 0.5f)));
}

} // namespace
