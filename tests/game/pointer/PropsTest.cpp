/*
 * Tests three small physics components in a PointerWorld: one that reports a break when a limb
 * moves or spins too fast, one whose pushes on a body add up, and one that removes a body. Each
 * test builds its objects in code, acts on a component and reads the result from the body, the log
 * or the component itself. Gravity is off wherever a velocity is set or measured, so that falling
 * does not blur the numbers.
 */
#include "PointerWorld.h"

#include "game/audio/HurtSound.h"
#include "game/pointer/ApplyForce.h"
#include "game/pointer/BodyFixer.h"
#include "game/pointer/BreakJoint.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

// One row: the limb's velocity and spin at the moment of the check, and whether the joint must
// break.
struct LimbCase {
    Vec2 Velocity;
    float Spin;
    bool Breaks;
};

class BreakJointTest : public ::testing::TestWithParam<LimbCase> {};

TEST_P(BreakJointTest, BreaksOnTheSquaredSpeedAndOnCounterClockwiseSpinOnly) {
    const LimbCase& c = GetParam();
    test::PointerWorld p;
    p.W().Get<Physics2D>().SetGravity(Vec2(0.0f));
    Object* body = p.t.Make("Body");
    auto* torso = body->Add<Rigidbody2D>();
    // Kinematic, so the pull of the hinge cannot move the torso.
    torso->BodyType = RigidbodyType::Kinematic;
    body->Add<BoxCollider2D>();
    Object* limb = p.t.Make("Arm", body);
    limb->SetPosition(Vec3(1.0f, 0.0f, 0.0f));
    auto* rb = limb->Add<Rigidbody2D>();
    rb->AngularDrag = 0.0f;
    limb->Add<BoxCollider2D>()->Size = Vec2(0.2f);
    auto* hinge = limb->Add<HingeJoint2D>();
    hinge->Anchor = Vec2(-0.5f, 0.0f);
    hinge->SetConnectedBody(torso);
    auto* breaker = limb->Add<BreakJoint>();
    breaker->blood = p.MakeTemplate("Blood.json", R"({"name": "Blood"})");
    p.t.Step();
    // The speeds as the limb has them in the frame the test runs.
    hinge->SetEnabled(false);
    rb->SetVelocity(c.Velocity);
    rb->SetAngularVelocity(c.Spin);
    // Called by hand instead of through a step, so no physics runs between setting the speeds and
    // testing them.
    breaker->OnFrame();
    EXPECT_EQ(breaker->IsBroken(), c.Breaks);
    EXPECT_EQ(p.CountNamed("Blood"), c.Breaks ? 1 : 0);
    if (c.Breaks) {
        breaker->OnFrame(); // still over the limit: one break, one effect
        EXPECT_EQ(p.CountNamed("Blood"), 1);
        p.t.StepSeconds(1.1);
        EXPECT_EQ(p.CountNamed("Blood"), 0);
    }
}

// The first two rows bracket the limit on the squared speed: 54 gives 2916 and holds, 55 gives
// 3025 and breaks. The spin rows show that the sign counts: -3000 holds although it is larger in
// size than the 2600 that breaks.
INSTANTIATE_TEST_SUITE_P(BreakJoint, BreakJointTest,
                         ::testing::Values(LimbCase{{54.0f, 0.0f}, 0.0f, false},
                                           LimbCase{{55.0f, 0.0f}, 0.0f, true},
                                           LimbCase{{0.0f, 0.0f}, -3000.0f, false},
                                           LimbCase{{0.0f, 0.0f}, 2600.0f, true}));

TEST(ApplyForce, TwoPushesAddUpAndAZeroVectorStopsThemAll) {
    test::PointerWorld p;
    p.W().Get<Physics2D>().SetGravity(Vec2(0.0f));
    Object* o = p.t.Make("Raft");
    auto* rb = o->Add<Rigidbody2D>();
    o->Add<BoxCollider2D>();
    auto* push = o->Add<ApplyForce>();
    p.t.Step();
    push->StartForce(Vec2(0.0f)); // nothing running: only the line
    EXPECT_TRUE(p.t.Log.Has(LogLevel::Log, "Stop force please"));
    push->StartForce(Vec2(1.0f, 0.0f));
    push->StartForce(Vec2(0.0f, 2.0f));
    EXPECT_EQ(push->RunningPushes(), 2);
    p.t.StepSeconds(1.0);
    Vec2 v = rb->Velocity();
    EXPECT_NEAR(v.x, 1.0f, 0.1f); // mass 1: a second of 1 N
    EXPECT_NEAR(v.y, 2.0f, 0.15f);
    push->StartForce(Vec2(0.0f));
    p.t.StepSeconds(0.1);
    EXPECT_EQ(push->RunningPushes(), 0);
    Vec2 after = rb->Velocity();
    p.t.StepSeconds(0.5);
    // A push of 1 N still running would add about 0.5 in this half second, far beyond the
    // tolerance.
    EXPECT_NEAR(rb->Velocity().x, after.x, 1e-4f);
}

TEST(BodyFixer, RemovesTheOwnBody) {
    test::PointerWorld p;
    Object* o = p.t.Make("Prop");
    o->Add<Rigidbody2D>();
    auto* fixer = o->Add<BodyFixer>();
    fixer->RemoveBody2D();
    p.t.Step();
    EXPECT_EQ(o->Get<Rigidbody2D>(), nullptr);
}

} // namespace
} // namespace pw::game
