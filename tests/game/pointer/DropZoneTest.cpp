/*
 * Runs the drop zone, its fail-safe, the blocker, the fly-through wall and the ragdoll helper in a
 * stepped test world and checks positions, velocities and story steps. The fixtures build on
 * RagdollRig: SetUp places the scene, a test throws or drags the torso, steps until a flag such as
 * IsHit turns true, then reads the result. The drop zone and the fail-safe share one scene, since
 * the fail-safe takes over where the zone's respawn ends. Time passes through Step and
 * StepSeconds, so the steps before a check decide what it sees.
 */
#include "RagdollRig.h"

#include "game/pointer/DropZone.h"
#include "game/pointer/FlyThroughWall.h"
#include "game/pointer/GO_Extensions.h"
#include "game/pointer/RagdollBlocker.h"
#include "game/pointer/RagdollFailSafe.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace pw::game {
namespace {

// The rig with a drop zone at x = 5 and, in the next panel, a spawn point at (20, 3), a resting
// area (the fail-safe) around (20, 0) and a drop point inside it. The torso weighs 10 kg, so the
// respawn impulse gives it back the speed it came in with.
class DropZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        zoneObject = r.Box("Zone", Vec2(5.0f, 0.0f), Vec2(1.0f, 6.0f), true);
        zone = zoneObject->Add<DropZone>();
        signifiers = r.p.t.Make("Signifiers");
        next = r.p.t.Make("NextSignifiers");
        // Starts inactive so that a test can see the catch turn it on, just as signifiers starts
        // active and is turned off.
        next->SetActive(false);
        Object* spawn = r.p.t.Make("Spawn");
        spawn->SetPosition(Vec3(20.0f, 3.0f, 0.0f));
        Object* drop = r.p.t.Make("DropPoint");
        drop->SetPosition(Vec3(21.0f, 0.5f, 0.0f));
        Object* rest = r.Box("RestArea", Vec2(20.0f, 0.0f), Vec2(4.0f, 4.0f), true);
        failSafe = rest->Add<RagdollFailSafe>();
        failSafe->Player = Ref<Object>(&r.torso->GetObject());
        failSafe->DropZone = Ref<DropZone>(zone);
        oldFailSafe = r.p.t.Make("OldFailSafe");

        zone->RagdollDragger = Ref<Object>(r.draggerObject);
        zone->SpawnLocation = Ref<Object>(spawn);
        zone->Navigator = Ref<Navigator>(r.navigator);
        zone->RagdollMain = Ref<Object>(r.ragdoll);
        zone->SignifierManager = Ref<Object>(signifiers);
        zone->NextSignifierManager = Ref<Object>(next);
        zone->FailSafeBitchOld = Ref<Object>(oldFailSafe);
        zone->FailSafeBitch = Ref<Object>(rest);
        zone->FailSafeBitchDropPoint = Ref<Object>(drop);
        // The step comes after the wiring, so this frame already finds the references set.
        r.p.t.Step();
    }

    // Throws the ragdoll into the zone and steps until it is caught.
    void ThrowIn(Vec2 velocity) {
        r.SetVelocity(velocity);
        // The limit of 120 frames, about 2 s, ends the loop if the ragdoll misses the zone. At 8
        // units per second the torso's front edge covers the 4 units to the zone in half a second.
        for (int i = 0; i < 120 && !zone->IsHit(); ++i) {
            r.p.t.Step();
        }
        // A failed ASSERT returns from this helper alone, and the calling test goes on with its
        // next line.
        ASSERT_TRUE(zone->IsHit());
    }
    // Waits on the delayed call by its name, so a catch has to come first: with nothing pending
    // the loop ends at once.
    void StepUntilRespawn() {
        for (int i = 0; i < 120 && zone->IsCallPending("SpawnRagdoll"); ++i) {
            r.p.t.Step();
        }
    }

    test::RagdollRig r{10.0f};
    Object* zoneObject = nullptr;
    DropZone* zone = nullptr;
    Object* signifiers = nullptr;
    Object* next = nullptr;
    Object* oldFailSafe = nullptr;
    RagdollFailSafe* failSafe = nullptr;
};

TEST_F(DropZoneTest, CatchingTheRagdollStepsTheStoryAndSwapsThePanelsOnce) {
    ThrowIn(Vec2(8.0f, 0.0f));
    EXPECT_EQ(r.sequencer->TargetStep, 1);
    EXPECT_FALSE(signifiers->ActiveSelf());
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_FALSE(r.draggerObject->ActiveSelf());
    EXPECT_FALSE(oldFailSafe->ActiveSelf());
    EXPECT_TRUE(zone->IsCallPending("SpawnRagdoll"));
    EXPECT_NEAR(zone->StoredVelocity().x, 8.0f, 0.5f);
    StepUntilRespawn();
    // Back into the zone: caught already, nothing happens.
    Vec2 torso = r.TorsoAt();
    // Subtracting the torso's position from the root brings the torso to the origin and carries
    // the head along. With the root at (3, 0) and the torso at (20, 1), the root goes to (-17, -1)
    // and the torso to (0, 0).
    r.ragdoll->SetPosition(r.ragdoll->Position() - Vec3(torso, 0.0f));
    r.SetVelocity(Vec2(0.0f));
    r.p.t.Step(2);
    r.SetVelocity(Vec2(8.0f, 0.0f));
    r.p.t.StepSeconds(1.0);
    // The zone ends at x = 5.5 and the torso reaches 0.5 to each side, so beyond 6.0 it has left
    // the zone. Without this line a ragdoll that stopped short would pass the two checks below as
    // well.
    ASSERT_GT(r.TorsoAt().x, 6.0f); // it went through the zone
    EXPECT_EQ(r.sequencer->TargetStep, 1);
    EXPECT_FALSE(zone->IsCallPending("SpawnRagdoll"));
}

TEST_F(DropZoneTest, AFastRagdollReappearsAtTheSpawnPointWithItsImpulseCappedAt200) {
    ThrowIn(Vec2(40.0f, 30.0f));
    // (40, 30) has length 50. An impulse of at most 200 on 10 kg leaves a speed of 20, and the
    // direction (0.8, 0.6) turns that into (16, 12).
    EXPECT_NEAR(glm::length(zone->StoredVelocity()), 20.0f, 1e-3f);
    // Both positions are read before the respawn moves the body, since the expected place is
    // worked out from them.
    Vec2 caughtAt = r.TorsoAt();
    Vec3 rootAtCatch = r.ragdoll->Position();
    StepUntilRespawn();
    // Impulse 10 x (16, 12) on 10 kg: the speed it was stored with, in the same direction.
    EXPECT_NEAR(r.torso->Velocity().x, 16.0f, 0.05f);
    EXPECT_NEAR(r.torso->Velocity().y, 12.0f, 0.05f);
    // The head has no share in the impulse: its sideways speed is still zero when the torso
    // already has its own.
    EXPECT_NEAR(r.head->Velocity().x, 0.0f, 1e-3f);
    // SpawnXY (1, 0): the body is shifted sideways by the gap between the spawn point and where
    // the root limb was caught.
    EXPECT_NEAR(zone->SpawnPosition().x, rootAtCatch.x + 20.0f - caughtAt.x, 1e-3f);
    // SpawnXY is 0 for y, so the spawn point's height of 3 has no effect.
    EXPECT_NEAR(zone->SpawnPosition().y, rootAtCatch.y, 1e-3f);
    EXPECT_EQ(r.ragdoll->Position(), zone->SpawnPosition());
}

TEST_F(DropZoneTest, WithoutASpawnShiftTheRagdollReappearsWhereItWasCaught) {
    zone->SpawnXY = Vec2(0.0f);
    ThrowIn(Vec2(8.0f, 0.0f));
    Vec3 caught = r.ragdoll->Position();
    StepUntilRespawn();
    EXPECT_EQ(zone->SpawnPosition(), caught);
    EXPECT_EQ(r.ragdoll->Position(), caught);
}

TEST_F(DropZoneTest, TheFailSafePutsALostRagdollBackAtTheDropPoint) {
    ThrowIn(Vec2(30.0f, 0.0f)); // flies on through the resting area and beyond
    // The two waits bracket the delay before checking starts: not yet after 1.4 s, running after
    // 1.6 s.
    r.p.t.StepSeconds(1.4);
    EXPECT_FALSE(failSafe->IsChecking());
    r.p.t.StepSeconds(0.2);
    EXPECT_TRUE(failSafe->IsChecking());
    // Checking turns off once the ragdoll has been put back, which ends the loop before its limit
    // of 120 frames.
    for (int i = 0; i < 120 && failSafe->IsChecking(); ++i) {
        r.p.t.Step();
    }
    // The resting area is 4 by 4, so its extents are half of that, 2 by 2.
    EXPECT_TRUE(r.p.t.Log.Has(LogLevel::Log, "bounds:Center: (20.00, 0.00), Extents: (2.00, 2.00)"));
    EXPECT_TRUE(r.p.t.Log.HasContaining(LogLevel::Log, "playerpos("));
    EXPECT_FALSE(failSafe->IsChecking());
    // The root went to the middle of its limbs first, then to the drop point.
    Vec3 mean = (r.torso->GetObject().Position() + r.head->GetObject().Position()) * 0.5f;
    EXPECT_NEAR(mean.x, 21.0f, 1e-3f);
    EXPECT_NEAR(mean.y, 0.5f, 1e-3f);
    EXPECT_EQ(r.ragdoll->Position(), Vec3(21.0f, 0.5f, 14.64f));
    EXPECT_EQ(r.ragdoll->Child(0), &r.torso->GetObject()); // limbs keep their order
    EXPECT_NEAR(glm::length(r.torso->Velocity()), 0.0f, 1e-3f);
    // Resting inside the area now: checking starts again 1.5 s later and finds it in place.
    r.p.t.Log.Clear();
    r.p.t.StepSeconds(1.6);
    EXPECT_TRUE(failSafe->IsChecking());
    r.p.t.StepSeconds(2.0);
    EXPECT_TRUE(failSafe->IsChecking());
    EXPECT_FALSE(r.p.t.Log.HasContaining(LogLevel::Log, "bounds:"));
}

// The parent's own start at (5, 5, 5) does not count: the mean of (0, 0, 0) and (2, 4, 0) is (1,
// 2, 0). The children keep their world positions although their parent moves.
TEST(GO_Extensions, CenterOnChildrenMovesTheParentToTheirMeanAndLeavesThemInPlace) {
    pw::test::TestWorld t;
    Object* parent = t.Make("Root");
    parent->SetPosition(Vec3(5.0f, 5.0f, 5.0f));
    Object* a = t.Make("A", parent);
    a->SetPosition(Vec3(0.0f));
    Object* b = t.Make("B", parent);
    b->SetPosition(Vec3(2.0f, 4.0f, 0.0f));
    GO_Extensions::CenterOnChildren(*parent);
    EXPECT_EQ(parent->Position(), Vec3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(a->Position(), Vec3(0.0f));
    EXPECT_EQ(b->Position(), Vec3(2.0f, 4.0f, 0.0f));
    EXPECT_EQ(parent->Child(0), a);
    EXPECT_EQ(parent->Child(1), b);

    Object* lone = t.Make("Lone");
    lone->SetPosition(Vec3(3.0f, 1.0f, 0.0f));
    // Without children there is no mean to take, and the object stays where it is.
    GO_Extensions::CenterOnChildren(*lone);
    EXPECT_EQ(lone->Position(), Vec3(3.0f, 1.0f, 0.0f));
}

// The blocker is a solid wall, not a trigger, with its left face at x = 3.5, so the torso meets it
// when its centre is at x = 3.
class RagdollBlockerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Object* wall = r.Box("Blocker", Vec2(4.0f, 0.0f), Vec2(1.0f, 6.0f), false);
        blocker = wall->Add<RagdollBlocker>();
        blocker->Dragger = Ref<RagdollDragger>(r.dragger);
        blocker->RagdollMain = Ref<Object>(r.ragdoll);
        blocker->CollisionForce = Vec2(-5.0f, 2.0f);
        blocker->Navigator = Ref<Navigator>(r.navigator);
        r.p.t.Step();
    }
    test::RagdollRig r;
    RagdollBlocker* blocker = nullptr;
};

TEST_F(RagdollBlockerTest, ARagdollHittingItEndsTheDragPushesItBackAndStepsTheStory) {
    r.p.Down(test::PointerWorld::Px(Vec2(0.0f)));
    r.p.t.Step();
    ASSERT_TRUE(r.dragger->IsDragging);
    // The target lies behind the wall, so the spring keeps pulling the torso against it until the
    // hit is noticed.
    r.p.Move(test::PointerWorld::Px(Vec2(6.0f, 0.0f)));
    for (int i = 0; i < 120 && !blocker->IsHit(); ++i) {
        r.p.t.Step();
    }
    ASSERT_TRUE(blocker->IsHit());
    EXPECT_FALSE(r.dragger->IsDragging);
    EXPECT_FALSE(r.dragger->CanDrag());
    EXPECT_FALSE(blocker->GetObject().ActiveSelf());
    EXPECT_EQ(r.sequencer->TargetStep, 1);
    // Every limb stopped, then the root limb pushed by the impulse (1 kg).
    EXPECT_NEAR(r.torso->Velocity().x, -5.0f, 1e-3f);
    EXPECT_NEAR(r.torso->Velocity().y, 2.0f, 1e-3f);
    EXPECT_NEAR(r.head->Velocity().x, 0.0f, 1e-3f);
    // The block on grabbing outlasts the hit: still on after 0.5 s, gone after 0.7 s.
    r.p.t.StepSeconds(0.5);
    EXPECT_FALSE(r.dragger->CanDrag());
    r.p.t.StepSeconds(0.2);
    EXPECT_TRUE(r.dragger->CanDrag());
}

TEST_F(RagdollBlockerTest, AnUntaggedBodyLeavesItArmed) {
    // Takes the tagged limbs out of the way, so that the crate is what reaches the wall.
    r.ragdoll->SetPosition(Vec3(-20.0f, 0.0f, 0.0f));
    Object* crate = r.p.t.Make("Crate");
    crate->SetPosition(Vec3(1.0f, 0.0f, 0.0f));
    crate->Add<BoxCollider2D>();
    crate->Add<Rigidbody2D>()->SetVelocity(Vec2(0.0f));
    r.p.t.Step();
    crate->Get<Rigidbody2D>()->SetVelocity(Vec2(10.0f, 0.0f));
    r.p.t.StepSeconds(0.5);
    EXPECT_GT(crate->Position().x, 2.0f); // it reached the wall
    EXPECT_FALSE(blocker->IsHit());
    EXPECT_TRUE(blocker->GetObject().ActiveSelf());
    EXPECT_EQ(r.sequencer->TargetStep, 0);
}

TEST(FlyThroughWall, DrivesTheWholeBodyWhileItOverlapsAndAThirdAsFastOnceItHasPassed) {
    test::RagdollRig r;
    Object* wallObject = r.Box("Wall", Vec2(4.0f, 0.0f), Vec2(1.0f, 6.0f), true);
    auto* wall = wallObject->Add<FlyThroughWall>();
    wall->PushOutsideForce = Vec2(6.0f, 0.0f);
    r.p.t.Step();
    r.SetVelocity(Vec2(3.0f, 0.0f));
    // The torso's front edge starts at 0.5 and the wall at 3.5, so at 3 units per second they meet
    // after 1 s.
    r.p.t.StepSeconds(1.2); // inside by now
    // PushOutsideForce acts as a speed: the 1 kg torso and the 0.3 kg head both go at 6.
    EXPECT_NEAR(r.torso->Velocity().x, 6.0f, 1e-2f);
    EXPECT_NEAR(r.head->Velocity().x, 6.0f, 1e-2f);
    r.p.t.StepSeconds(1.0); // out, and not back within 0.1 s
    EXPECT_TRUE(wall->IsHit());

    // Back to the start for a second pass.
    Vec2 torso = r.TorsoAt();
    r.ragdoll->SetPosition(r.ragdoll->Position() - Vec3(torso, 0.0f));
    r.SetVelocity(Vec2(0.0f));
    r.p.t.Step(2);
    r.SetVelocity(Vec2(3.0f, 0.0f));
    // Contact comes after 1 s again, so at 1.3 s the body is still inside. The wall counts as hit
    // by now and gives a third of 6, which is 2.
    r.p.t.StepSeconds(1.3);
    EXPECT_NEAR(r.torso->Velocity().x, 2.0f, 1e-2f);
}

} // namespace
} // namespace pw::game

namespace pw::game {
namespace {

// The doll has its own limbs and helper and uses the rig for its world, where gravity is zero. The
// scales can change without the limbs starting to fall, which would upset the exact velocity
// checks at the end.
TEST(RagdollHelper, LimbsFloatUntilGravityStartsAndEnableRagdollEasesItInOverASecond) {
    test::RagdollRig r;
    Object* doll = r.p.t.Make("Doll");
    Object* arm = r.p.t.Make("Arm", doll);
    auto* armBody = arm->Add<Rigidbody2D>();
    Object* leg = r.p.t.Make("Leg", doll);
    auto* legBody = leg->Add<Rigidbody2D>();
    auto* helper = doll->Add<RagdollHelper>();
    r.p.t.Step();
    ASSERT_EQ(helper->Limbs().size(), 2u);
    EXPECT_EQ(armBody->GravityScale, 0.0f);
    EXPECT_EQ(legBody->GravityScale, 0.0f);
    helper->EnableRagdoll(true);
    // Halfway through, the scale lies between its ends. After 1.1 s the easing is over and the
    // scale is exactly 1.
    r.p.t.StepSeconds(0.5);
    EXPECT_GT(armBody->GravityScale, 0.1f);
    EXPECT_LT(armBody->GravityScale, 1.0f);
    r.p.t.StepSeconds(0.6);
    EXPECT_EQ(armBody->GravityScale, 1.0f);
    EXPECT_EQ(legBody->GravityScale, 1.0f);
    helper->StopGravity();
    EXPECT_EQ(legBody->GravityScale, 0.0f);
    helper->StartGravity();
    EXPECT_EQ(legBody->GravityScale, 1.0f);
    // The vector becomes the limbs' velocity as given, whatever their mass.
    helper->MoveBody(Vec2(2.0f, -1.0f));
    EXPECT_EQ(armBody->Velocity(), Vec2(2.0f, -1.0f));
    helper->ResetVelocity();
    EXPECT_EQ(legBody->Velocity(), Vec2(0.0f));
}

} // namespace
} // namespace pw::game
