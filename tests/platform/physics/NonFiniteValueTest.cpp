// Values that are not numbers never reach Box2D, which aborts on them.
#include "support/TestWorld.h"

#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pw {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(NonFiniteValues, AreIgnoredWithOneWarningAndTheBodyKeepsMoving) {
    test::TestWorld t;
    Object* o = t.Make("Box");
    auto* body = o->Add<Rigidbody2D>();
    body->GravityScale = 0.0f;
    t.Step();
    // A valid velocity goes in first, so the check below can tell an ignored call, which leaves
    // 1.0, from one that resets the body to zero.
    body->SetVelocity({1.0f, 0.0f});
    body->SetVelocity({NaN, 0.0f});
    body->AddForce({0.0f, std::numeric_limits<float>::infinity()});
    body->AddTorque(NaN);
    body->SetAngularVelocity(NaN);
    body->MoveTo({NaN, NaN});
    t.Step(30);
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);
    EXPECT_TRUE(std::isfinite(body->Position().x));
    // Five bad calls in a row, one of them with infinity, give a single warning for the body. It
    // names SetVelocity because that call came first.
    EXPECT_EQ(t.Log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(t.Log.Has(LogLevel::Warning,
                          "Rigidbody2D on Box: SetVelocity got a value that is not a number; it is ignored"));
}

TEST(NonFiniteValues, ABodyWhoseObjectIsNowhereStartsAtZeroInsteadOfAborting) {
    test::TestWorld t;
    Object* o = t.Make("Lost");
    // Set before the body is added, so the body meets the bad value when it is created and not
    // through one of its own setters. Only x is bad; the position must still come out finite.
    o->SetPosition({NaN, 1.0f, 0.0f});
    auto* body = o->Add<Rigidbody2D>();
    t.Step(3);
    EXPECT_TRUE(std::isfinite(body->Position().x));
    EXPECT_TRUE(t.Log.Has(
        LogLevel::Warning,
        "Rigidbody2D on Lost: a position or velocity is not a number; the body starts from zero there"));
}

} // namespace
} // namespace pw
