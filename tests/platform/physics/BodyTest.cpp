// Bodies under gravity, forces and impulses, run-time removal, determinism.
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// Places the object before adding the body, so the body starts at the asked position. The collider
// comes last and keeps its default size.
Rigidbody2D* MakeBody(test::TestWorld& t, const std::string& name, Vec2 at, float gravityScale = 1.0f) {
    Object* o = t.Make(name);
    o->SetPosition(Vec3(at, 0.0f));
    auto* body = o->Add<Rigidbody2D>();
    body->GravityScale = gravityScale;
    o->Add<BoxCollider2D>();
    return body;
}

class FallTest : public ::testing::TestWithParam<float> {};

TEST_P(FallTest, ABodyFallsInProportionToItsGravityScale) {
    test::TestWorld t;
    float scale = GetParam();
    Rigidbody2D* body = MakeBody(t, "Box", {0.0f, 0.0f}, scale);
    t.Step(60); // one second: 50 steps of 0.02 s
    // Semi-implicit Euler: v = n g dt, y = g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(body->Velocity().y, -9.81f * scale, 1e-3f);
    // 0.0004 is dt squared and 1275 is 50 * 51 / 2. At scale 1 the body falls about 5.003 units,
    // slightly more than the 4.905 of the exact formula, because each step moves with the velocity
    // it has just updated.
    EXPECT_NEAR(body->GetObject().Position().y, -9.81f * scale * 0.0004f * 1275.0f, 1e-3f);
    EXPECT_NEAR(body->GetObject().Position().x, 0.0f, 1e-6f);
}

// Scale 0 must leave the body hanging where it is. Scale 4 must give four times the speed and the
// distance: -39.24 and about -20.01.
INSTANTIATE_TEST_SUITE_P(GravityScales, FallTest, ::testing::Values(0.0f, 1.0f, 4.0f));

struct PushCase {
    ForceMode Mode;
    Vec2 Push;
    float Mass;
    Vec2 Expected; // velocity after one 0.02 s step
};

class PushTest : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushTest, AForceOrImpulseGivesTheExpectedVelocityAfterOneStep) {
    test::TestWorld t;
    const PushCase& c = GetParam();
    Rigidbody2D* body = MakeBody(t, "Box", {0.0f, 0.0f}, 0.0f);
    // The mass is set before the push, because the resulting velocity depends on it.
    body->Mass = c.Mass;
    body->AddForce(c.Push, c.Mode);
    // Calls the physics step directly to get exactly one. Whole frames last 1/60 s and don't match
    // the 0.02 s step.
    t.TheWorld.Get<Physics2D>().OnPhysicsStep(0.02f);
    EXPECT_NEAR(body->Velocity().x, c.Expected.x, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, c.Expected.y, 1e-4f);
    // A continuous force lasts one step only.
    t.TheWorld.Get<Physics2D>().OnPhysicsStep(0.02f);
    EXPECT_NEAR(body->Velocity().x, c.Expected.x, 1e-4f);
}

// An impulse changes velocity by push / mass: 2 / 0.5 = 4. A force also counts the step's length:
// 10 * 0.02 / 2 = 0.1 and 50 * 0.02 / 1 = 1.
INSTANTIATE_TEST_SUITE_P(Modes, PushTest,
                         ::testing::Values(PushCase{ForceMode::Impulse, {2.0f, 0.0f}, 0.5f, {4.0f, 0.0f}},
                                           PushCase{ForceMode::Impulse, {0.0f, -3.0f}, 0.1f, {0.0f, -30.0f}},
                                           PushCase{ForceMode::Force, {10.0f, 0.0f}, 2.0f, {0.1f, 0.0f}},
                                           PushCase{ForceMode::Force, {0.0f, 50.0f}, 1.0f, {0.0f, 1.0f}}));

TEST(Rigidbody2D, AngularVelocityIsInDegreesPerSecondAndTurnsTheObject) {
    test::TestWorld t;
    Rigidbody2D* body = MakeBody(t, "Wheel", {0.0f, 0.0f}, 0.0f);
    // Drag would slow the turn, and neither the speed nor the angle would come out at 90.
    body->AngularDrag = 0.0f;
    body->SetAngularVelocity(90.0f);
    // One second at 90 degrees per second: 50 steps of 1.8 degrees each.
    t.Step(60);
    EXPECT_NEAR(body->AngularVelocity(), 90.0f, 1e-3f);
    EXPECT_NEAR(body->GetObject().EulerAngles().z, 90.0f, 0.1f);
}

TEST(Rigidbody2D, FrozenRotationIgnoresTorque) {
    test::TestWorld t;
    Rigidbody2D* body = MakeBody(t, "Box", {0.0f, 0.0f}, 0.0f);
    body->FreezeRotation = true;
    body->AddTorque(5.0f, ForceMode::Impulse);
    t.Step(10);
    // An exact comparison: the torque must have no effect at all, not just a small one.
    EXPECT_EQ(body->AngularVelocity(), 0.0f);
}

TEST(Rigidbody2D, MovingTheObjectByCodeTeleportsTheBody) {
    test::TestWorld t;
    Rigidbody2D* body = MakeBody(t, "Box", {0.0f, 0.0f}, 0.0f);
    // Lets the simulation run with the old position first, so the move must override a body that
    // is already being simulated.
    t.Step(2);
    body->GetObject().SetPosition(Vec3(7.0f, 3.0f, 2.0f));
    t.Step(2);
    EXPECT_NEAR(body->Position().x, 7.0f, 1e-5f);
    EXPECT_NEAR(body->Position().y, 3.0f, 1e-5f);
    // Physics works in x and y only. The depth set by code must survive the position being written
    // back.
    EXPECT_EQ(body->GetObject().Position().z, 2.0f);
}

TEST(Rigidbody2D, MoveToReachesThePositionInOneStepAndKeepsVelocity) {
    test::TestWorld t;
    Rigidbody2D* body = MakeBody(t, "Garment", {0.0f, 0.0f}, 0.0f);
    body->BodyType = RigidbodyType::Kinematic;
    body->MoveTo({2.0f, 1.0f});
    // A single step has to cover the whole distance, however far it is.
    t.TheWorld.Get<Physics2D>().OnPhysicsStep(0.02f);
    EXPECT_NEAR(body->GetObject().Position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(body->GetObject().Position().y, 1.0f, 1e-5f);
    // The move must not leave a velocity behind, or the body would drift on in later steps.
    EXPECT_EQ(body->Velocity(), Vec2(0.0f));
}

TEST(Rigidbody2D, RemovingTheBodyLeavesItsColliderStaticInPlace) {
    test::TestWorld t;
    Rigidbody2D* body = MakeBody(t, "Prop", {0.0f, 0.0f});
    Object& prop = body->GetObject();
    // Lets the prop fall first, so that it has to stay where it was in mid-air and not at its
    // starting place.
    t.Step(30);
    float y = prop.Position().y;
    // Destroys only the body component. The object and its collider live on, which the point query
    // below confirms.
    t.TheWorld.DestroyImmediate(body);
    t.Step(30);
    EXPECT_EQ(prop.Position().y, y);
    auto& physics = t.TheWorld.Get<Physics2D>();
    Collider2D* hit = physics.OverlapPoint({0.0f, y});
    ASSERT_NE(hit, nullptr);
    // The collider must have let go of the removed body, not just stopped moving.
    EXPECT_EQ(hit->AttachedBody(), nullptr);
}

TEST(Rigidbody2D, ABodyAddedAtRunTimeTakesTheMassItIsGiven) {
    test::TestWorld t;
    Object* prop = t.Make("Prop");
    prop->Add<BoxCollider2D>()->Size = {2.0f, 2.0f};
    t.Step(2);
    // No step runs between adding the body and the checks. The mass must already count when the
    // impulse arrives, 1 / 0.1 = 10, and the collider must already know its new body.
    auto* body = prop->Add<Rigidbody2D>();
    body->Mass = 0.1f;
    body->GravityScale = 0.0f;
    body->AddForce({1.0f, 0.0f}, ForceMode::Impulse);
    EXPECT_NEAR(body->Velocity().x, 10.0f, 1e-4f);
    EXPECT_EQ(prop->Get<Collider2D>()->AttachedBody(), body);
}

TEST(Physics2D, TheSameInputsGiveTheSameSimulation) {
    // Each run builds its own world, so nothing carries over from the first run to the second.
    auto run = [] {
        test::TestWorld t;
        Object* ground = t.Make("Ground");
        ground->SetPosition(Vec3(0.0f, -3.0f, 0.0f));
        ground->Add<BoxCollider2D>()->Size = {20.0f, 1.0f};
        std::vector<Rigidbody2D*> bodies;
        for (int i = 0; i < 8; ++i) {
            // The offsets and tilts make the boxes hit the ground and each other unevenly, so a
            // change in contact order would show in the results.
            Rigidbody2D* b = MakeBody(t, "Box", {0.3f * static_cast<float>(i), 1.1f * static_cast<float>(i)});
            b->GetObject().SetEulerAngles(Vec3(0.0f, 0.0f, 10.0f * static_cast<float>(i)));
            bodies.push_back(b);
        }
        t.Step(180);
        std::vector<float> out;
        for (Rigidbody2D* b : bodies) {
            out.push_back(b->Position().x);
            out.push_back(b->Position().y);
            out.push_back(b->Rotation());
        }
        return out;
    };
    // Compares the floats exactly. A tolerance would hide small differences that grow over time.
    EXPECT_EQ(run(), run());
}

} // namespace
} // namespace pw
