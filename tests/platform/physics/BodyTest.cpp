// Bodies under gravity, forces and impulses, run-time removal, determinism.
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TestWorld.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pw {
namespace {

Rigidbody2D* MakeBody(test::TestWorld& t, const std::string& name, Vec2 at, float gravityScale = 1.0f) {
    Object* o = t.Make(name);
    o->SetPosition(Vec3(at, 0.0f));
    auto* body = o->Add<Rigidbody2D>();
    body->GravityScale = gravityScale;
    o->Add<BoxCollider2D>();
    return body;
}

class FallTest : public ::testing::TestWithParam<float> {};

// After 50 steps the sum n (n + 1) / 2 is 1275, so at scale 1 the body is 0.0004 * 1275 * 9.81 =
// 5.003 units down. The plain formula g t^2 / 2 gives 4.905, which is outside the tolerance.
TEST_P(FallTest, ABodyFallsInProportionToItsGravityScale) {
    test::TestWorld t;
    float scale = GetParam();
    Rigidbody2D* body = MakeBody(t, "Box", {0.0f, 0.0f}, scale);
    t.Step(60); // one second: 50 steps of 0.02 s
    // Semi-implicit Euler: v = n g dt, y = g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(body->Velocity().y, -9.81f * scale, 1e-3f);
    EXPECT_NEAR(body->GetObject().Position().y, -9.81f * scale * 0.0004f * 1275.0f, 1e-3f);
    EXPECT_NEAR(body->GetObject().Position().x, 0.0f, 1e-6f);
}

// Scale 0 shows that a weightless body stays put; scale 4 must end at -39.24 units/s.
INSTANTIATE_TEST_SUITE_P(GravityScales, FallTest, ::testing::Values(0.0f, 1.0f, 4.0f));

// An impulse changes velocity by Push / Mass, whatever the step length; a force changes it by Push
// / Mass * 0.02. So 2 / 0.5 = 4 for the first row, and 10 / 2 * 0.02 = 0.1 for the third.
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
    // The mass is set before the push, because the same push gives another velocity at another
    // mass.
    body->Mass = c.Mass;
    body->AddForce(c.Push, c.Mode);
    // One frame of t.Step() is shorter than 0.02 s and may hold no physics step, so the step is
    // called directly.
    t.TheWorld.Get<Physics2D>().OnPhysicsStep(0.02f);
    EXPECT_NEAR(body->Velocity().x, c.Expected.x, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, c.Expected.y, 1e-4f);
    // A continuous force lasts one step only.
    t.TheWorld.Get<Physics2D>().OnPhysicsStep(0.02f);
    // A force still acting in the second step would bring the 0.1 of the third row to 0.2.
    EXPECT_NEAR(body->Velocity().x, c.Expected.x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, PushTest,
                         ::testing::Values(PushCase{ForceMode::Impulse, {2.0f, 0.0f}, 0.5f, {4.0f, 0.0f}},
                                           PushCase{ForceMode::Impulse, {0.0f, -3.0f}, 0.1f, {0.0f, -30.0f}},
                                           PushCase{ForceMode::Force, {10.0f, 0.0f}, 2.0f, {0.1f, 0.0f}},
                                           PushCase{ForceMode::Force, {0.0f, 50.0f}, 1.0f, {0.0f, 1.0f}}));

TEST(Rigidbody2D, AngularVelocityIsInDegreesPerSecondAndTurnsTheObject) {
    test::TestWorld t;
    Rigidbody2D* body = MakeBody(t, "Wheel", {0.0f, 0.0f}, 0.0f);
    // With any angular drag the spin would decay, and one second at 90 degrees/s would end short
    // of 90 degrees.
    body->AngularDrag = 0.0f;
    body->SetAngularVelocity(90.0f);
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
    // The comparison is exact: the impulse must have no effect at all, not merely a damped one.
    EXPECT_EQ(body->AngularVelocity(), 0.0f);
}

TEST(Rigidbody2D, MovingTheObjectByCodeTeleportsTheBody) {
    test::TestWorld t;
    Rigidbody2D* body = MakeBody(t, "Box", {0.0f, 0.0f}, 0.0f);
    // Lets the body take part in the simulation at its first place, so that the later move is a
    // change to a running body.
    t.Step(2);
    body->GetObject().SetPosition(Vec3(7.0f, 3.0f, 2.0f));
    t.Step(2);
    EXPECT_NEAR(body->Position().x, 7.0f, 1e-5f);
    EXPECT_NEAR(body->Position().y, 3.0f, 1e-5f);
    // Physics works in x and y only, so writing the pose back has to leave the object's depth as
    // the code set it.
    EXPECT_EQ(body->GetObject().Position().z, 2.0f);
}

TEST(Rigidbody2D, MoveToReachesThePositionInOneStepAndKeepsVelocity) {
    test::TestWorld t;
    Rigidbody2D* body = MakeBody(t, "Garment", {0.0f, 0.0f}, 0.0f);
    body->BodyType = RigidbodyType::Kinematic;
    body->MoveTo({2.0f, 1.0f});
    t.TheWorld.Get<Physics2D>().OnPhysicsStep(0.02f);
    EXPECT_NEAR(body->GetObject().Position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(body->GetObject().Position().y, 1.0f, 1e-5f);
    // Covering (2, 1) in 0.02 s amounts to (100, 50) units/s; none of that may remain as the
    // body's velocity, or it would drift on in the next step.
    EXPECT_EQ(body->Velocity(), Vec2(0.0f));
}

TEST(Rigidbody2D, RemovingTheBodyLeavesItsColliderStaticInPlace) {
    test::TestWorld t;
    Rigidbody2D* body = MakeBody(t, "Prop", {0.0f, 0.0f});
    // Taken before the body is destroyed, since the object can't be reached through the body
    // pointer afterwards.
    Object& prop = body->GetObject();
    t.Step(30);
    float y = prop.Position().y;
    t.TheWorld.DestroyImmediate(body);
    t.Step(30);
    // Half a second of falling has moved the object about 1.28 units down. From here it must hold
    // that height to the last bit, as a static collider has no gravity to follow.
    EXPECT_EQ(prop.Position().y, y);
    auto& physics = t.TheWorld.Get<Physics2D>();
    // Asks the physics world at the place where the fall stopped, so a collider lost together with
    // the body would show up as null.
    Collider2D* hit = physics.OverlapPoint({0.0f, y});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->AttachedBody(), nullptr);
}

TEST(Rigidbody2D, ABodyAddedAtRunTimeTakesTheMassItIsGiven) {
    test::TestWorld t;
    Object* prop = t.Make("Prop");
    prop->Add<BoxCollider2D>()->Size = {2.0f, 2.0f};
    // The collider first lives without a body, so adding one below has to take over a collider
    // that is already in the simulation.
    t.Step(2);
    auto* body = prop->Add<Rigidbody2D>();
    body->Mass = 0.1f;
    body->GravityScale = 0.0f;
    body->AddForce({1.0f, 0.0f}, ForceMode::Impulse);
    // Read without a step in between: the mass and the impulse must take effect at once, 1 / 0.1 =
    // 10. The same holds for the collider's link to its new body below.
    EXPECT_NEAR(body->Velocity().x, 10.0f, 1e-4f);
    EXPECT_EQ(prop->Get<Collider2D>()->AttachedBody(), body);
}

// A spinning, falling body under parents that shift, turn or scale: its object always shows the
// body's pose, and a move of the object by code still teleports the body.
struct ParentCase {
    // Used as the test's name suffix, where GoogleTest accepts no spaces or dashes and no
    // duplicates.
    const char* Name;
    Vec3 Position;
    float Turn; // degrees about z
    Vec3 Scale;
};

class WriteBackTest : public ::testing::TestWithParam<ParentCase> {};

TEST_P(WriteBackTest, TheObjectShowsTheBodysPoseUnderItsParent) {
    const ParentCase& c = GetParam();
    test::TestWorld t;
    Object* root = t.Make("Root");
    root->SetPosition(c.Position);
    root->SetRotation(glm::angleAxis(c.Turn * Deg2Rad, Vec3(0.0f, 0.0f, 1.0f)));
    root->SetLocalScale(c.Scale);
    Object* o = t.Make("Body", root);
    // This is a world position, so the child starts 1 right of and 2 above its parent whatever the
    // parent's turn or scale. Under the doubled parent that is a local offset of (0.5, 1).
    o->SetPosition(Vec3(c.Position.x + 1.0f, c.Position.y + 2.0f, 3.0f));
    auto* body = o->Add<Rigidbody2D>();
    body->GravityScale = 0.5f;
    body->AngularDrag = 0.0f;
    o->Add<CircleCollider2D>();
    t.Step();
    body->SetAngularVelocity(90.0f);
    for (int i = 0; i < 40; ++i) {
        t.Step();
        Vec3 p = o->Position();
        // Near 4000 neighbouring floats lie about 0.00024 apart, so for the FarAway parent this
        // tolerance accepts only the very same float.
        ASSERT_NEAR(p.x, body->Position().x, 1e-4f) << "frame " << i;
        ASSERT_NEAR(p.y, body->Position().y, 1e-4f) << "frame " << i;
        ASSERT_NEAR(p.z, 3.0f, 1e-4f);
        // The two angles may differ by whole turns, such as 359 and -1 degrees; remainder brings
        // their gap of 360 to 0.
        float gap = std::remainder(PlanarAngle(*o) * Rad2Deg - body->Rotation(), 360.0f);
        ASSERT_NEAR(gap, 0.0f, 1e-2f) << "frame " << i;
    }
    EXPECT_LT(body->Position().y, c.Position.y + 1.8f);            // it fell
    // If the pose written to the object were taken for a move by code, the body would be
    // teleported in each step and its motion could suffer.
    EXPECT_NEAR(body->AngularVelocity(), 90.0f, 1e-2f);            // the write-back leaves the body alone
    o->SetPosition(Vec3(c.Position.x - 4.0f, c.Position.y, 3.0f)); // moved by code
    t.Step();
    EXPECT_NEAR(body->Position().x, c.Position.x - 4.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Parents, WriteBackTest,
    ::testing::Values(ParentCase{"Shifted", {5.0f, -2.0f, 1.0f}, 0.0f, Vec3(1.0f)},
                      ParentCase{"FarAway", {4000.0f, 3000.0f, 0.0f}, 0.0f, Vec3(1.0f)},
                      ParentCase{"Turned", {1.0f, 1.0f, 0.0f}, 30.0f, Vec3(1.0f)},
                      ParentCase{"Scaled", {0.0f, 0.0f, 0.0f}, 0.0f, Vec3(2.0f, 2.0f, 1.0f)}),
    [](const ::testing::TestParamInfo<ParentCase>& param) { return std::string(param.param.Name); });

// Box2D holds what the scene holds: one Box2D body per body or static collider, and the world's
// anchor for joints only once a joint holds on to the world.
TEST(Physics2D, MakesTheWorldsAnchorOnlyForAJointThatNeedsIt) {
    test::TestWorld t;
    auto& physics = t.TheWorld.Get<Physics2D>();
    Object* ground = t.Make("Ground");
    ground->Add<BoxCollider2D>();
    Rigidbody2D* a = MakeBody(t, "A", {0.0f, 2.0f});
    Rigidbody2D* b = MakeBody(t, "B", {0.0f, 4.0f});
    // This hinge joins two bodies, so the count stays at three: the ground's static body, A and B.
    b->GetObject().Add<HingeJoint2D>()->SetConnectedBody(a);
    t.Step(2);
    EXPECT_EQ(physics.Box2D().GetBodyCount(), 3);
    // No connected body is set here, so this hinge needs the anchor, which becomes the fourth
    // Box2D body.
    a->GetObject().Add<HingeJoint2D>(); // held by the world
    t.Step(2);
    EXPECT_EQ(physics.Box2D().GetBodyCount(), 4);
    EXPECT_EQ(physics.Box2D().GetJointCount(), 2);
}

// A box far from the world's origin keeps its size to the last bit in its body's frame.
TEST(BoxCollider2D, KeepsItsExactSizeFarFromTheOrigin) {
    test::TestWorld t;
    Object* o = t.Make("Far");
    // Floats near 1000 are about 0.00006 apart and near 2000 about 0.00012, so corners worked out
    // in world space and then moved back would lose their last bits.
    o->SetPosition(Vec3(1000.3f, 2000.7f, 0.0f));
    o->Add<Rigidbody2D>()->GravityScale = 0.0f;
    o->Add<BoxCollider2D>()->Size = {0.3f, 0.6f};
    t.Step(2);
    const std::vector<b2Fixture*>& fixtures = o->Get<Collider2D>()->Fixtures();
    ASSERT_EQ(fixtures.size(), 1u);
    // The cast is unchecked and relies on the box having been built as a polygon.
    auto* shape = static_cast<const b2PolygonShape*>(fixtures[0]->GetShape());
    ASSERT_EQ(shape->m_count, 4);
    for (int i = 0; i < shape->m_count; ++i) {
        // The corners lie at plus and minus half the size, hence abs. Halving a float is exact, so
        // 0.3f gives precisely 0.15f and equality can be asked for.
        EXPECT_EQ(std::abs(shape->m_vertices[i].x), 0.15f) << i;
        EXPECT_EQ(std::abs(shape->m_vertices[i].y), 0.3f) << i;
    }
}

TEST(Physics2D, TheSameInputsGiveTheSameSimulation) {
    // Builds a whole new world per call and returns plain numbers, because the body pointers die
    // with the world at the end of the call.
    auto run = [] {
        test::TestWorld t;
        Object* ground = t.Make("Ground");
        ground->SetPosition(Vec3(0.0f, -3.0f, 0.0f));
        ground->Add<BoxCollider2D>()->Size = {20.0f, 1.0f};
        std::vector<Rigidbody2D*> bodies;
        for (int i = 0; i < 8; ++i) {
            // Each box is shifted and tilted a little more than the last, up to (2.1, 7.7) and 70
            // degrees, so they strike each other and tumble. A change in the order of solving
            // contacts would then spread into the results.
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
    // Compares 24 floats exactly, without tolerance. A NaN would fail as well, since it never
    // equals itself.
    EXPECT_EQ(run(), run());
}

} // namespace
} // namespace pw
