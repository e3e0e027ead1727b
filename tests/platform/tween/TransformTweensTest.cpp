/*
 * Checks the tweens that move, scale, rotate, shake and punch an object, by stepping the fixture's
 * world and reading the transform back. A step is 1/16 s, so a one-second tween still runs after
 * fifteen steps and ends on the sixteenth. Where a halfway value is checked, the easing is linear,
 * so it is the average of start and end. Shakes draw random offsets, so those tests seed the
 * generator first to be repeatable.
 */
#include "platform/tween/TransformTweens.h"
#include "TweenFixture.h"
#include "platform/core/Random.h"

#include <cmath>

namespace pw {
namespace {

using TransformTweensTest = test::TweenFixture;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTweensTest, MovesReachTheirEndInWorldOrLocalSpace) {
    Object* parent = T.Make("Parent");
    parent->SetPosition(Vec3(10, 0, 0));
    Object* world = T.Make("World", parent);
    Object* local = T.Make("Local", parent);
    tween::Move(*world, Vec3(1, 2, 3), 1.0f).SetEase(Ease::Linear);
    tween::MoveLocal(*local, Vec3(1, 2, 3), 1.0f).SetEase(Ease::Linear);
    Seconds(0.5);
    // Halfway from (10, 0, 0) to (1, 2, 3) in world space; the parent's offset is not added a
    // second time.
    ExpectNear(world->Position(), Vec3(5.5f, 1, 1.5f));
    Seconds(0.5);
    ExpectNear(world->Position(), Vec3(1, 2, 3));
    ExpectNear(local->LocalPosition(), Vec3(1, 2, 3));
    ExpectNear(local->Position(), Vec3(11, 2, 3));
}

// Moves its object along x by one unit per second, in world space.
class Drifter : public Component {
    PW_TYPE(Drifter)
public:
    // Adds to whatever the position is now, so the drift would be lost if a tween wrote x as well.
    void OnFrame() override {
        GetObject().Translate(Vec3(static_cast<float>(GetWorld().GetTime().DeltaTime), 0, 0));
    }
};
PW_COMPONENT(Drifter, Component)

TEST_F(TransformTweensTest, ASingleAxisMoveLeavesTheOtherAxesToOtherMovers) {
    Object* item = T.Make("Item");
    item->Add<Drifter>();
    T.Step(); // the drifter starts
    // Read after that step, because the drifter may already have moved in it.
    Vec3 start = item->Position();
    tween::MoveY(*item, -7.0f, 1.0f).SetEase(Ease::Linear);
    tween::MoveLocalZ(*item, 2.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(1.0);
    // x holds one second of drift, y and z the ends of the two tweens. A tween that wrote back a
    // whole stored position would undo the drift.
    ExpectNear(item->Position(), Vec3(start.x + 1.0f, -7.0f, 2.0f));
}

TEST_F(TransformTweensTest, ScaleTweensSetTheLocalScale) {
    Object* a = T.Make("A");
    Object* b = T.Make("B");
    tween::Scale(*a, 3.0f, 0.5f);
    tween::Scale(*b, Vec3(0, 2, 1), 0.5f).SetEase(Ease::Linear);
    Seconds(0.25);
    // Halfway from a scale of 1 on each axis; z has the same start and end, so it stays put.
    ExpectNear(b->LocalScale(), Vec3(0.5f, 1.5f, 1));
    Seconds(0.25);
    ExpectNear(a->LocalScale(), Vec3(3));
    ExpectNear(b->LocalScale(), Vec3(0, 2, 1));
}

TEST_F(TransformTweensTest, RotationsTakeTheShortestWay) {
    Object* hand = T.Make("Hand");
    // From 350 to 10 is 20 degrees through 0 but 340 the other way. DeltaAngle compares on the
    // circle, so a reading of 359.999 still counts as close to 0.
    hand->SetEulerAngles(Vec3(0, 0, 350));
    tween::Rotate(*hand, Vec3(0, 0, 10), 1.0f).SetEase(Ease::Linear);
    Seconds(0.5);
    // Through 0, not back round through 180.
    EXPECT_NEAR(DeltaAngle(hand->EulerAngles().z, 0.0f), 0.0f, 1e-2f);
    Seconds(0.5);
    EXPECT_NEAR(DeltaAngle(hand->EulerAngles().z, 10.0f), 0.0f, 1e-3f);

    Object* parent = T.Make("Parent");
    parent->SetEulerAngles(Vec3(0, 0, 90));
    Object* child = T.Make("Child", parent);
    tween::RotateLocal(*child, Vec3(0, 0, 45), 0.5f);
    Seconds(0.5);
    EXPECT_NEAR(DeltaAngle(child->LocalEulerAngles().z, 45.0f), 0.0f, 1e-3f);
    // The parent's 90 degrees add to the local 45.
    EXPECT_NEAR(DeltaAngle(child->EulerAngles().z, 135.0f), 0.0f, 1e-3f);
}

TEST_F(TransformTweensTest, AShakeStaysWithinItsStrengthAndEndsWhereItBegan) {
    Random::Seed(7);
    Object* parent = T.Make("Car");
    Object* body = T.Make("Body", parent);
    body->SetLocalPosition(Vec3(1, 2, 0));
    // The two flags at the end stand for snapping to whole units and for fading out; both are off
    // here.
    tween::ShakePosition(*body, 1.0f, Vec3(0.5f, 0.25f, 0), 16.0f, 90.0f, false, false);
    float largest = 0.0f;
    bool overStrength = false;
    for (int i = 0; i < 15; ++i) {
        T.Step();
        Vec3 offset = body->LocalPosition() - Vec3(1, 2, 0);
        largest = std::max(largest, std::abs(offset.x) + std::abs(offset.y));
        // The small slack absorbs the rounding from adding the offset to the start and subtracting
        // it again.
        overStrength =
            overStrength || std::abs(offset.x) > 0.5f + 1e-5f || std::abs(offset.y) > 0.25f + 1e-5f;
        EXPECT_EQ(offset.z, 0.0f);
    }
    EXPECT_FALSE(overStrength);
    EXPECT_GT(largest, 0.2f); // it really moved
    T.Step();
    // Compared exactly, so the final step must write the start itself and not a position very near
    // it.
    EXPECT_EQ(body->LocalPosition(), Vec3(1, 2, 0));
}

TEST_F(TransformTweensTest, AFadingShakeShrinksTowardsTheEnd) {
    Random::Seed(3);
    Object* body = T.Make("Body");
    // The body starts at the origin, so its local position is the offset itself. The 32 steps
    // below cover the two seconds, eight to a quarter.
    tween::ShakePosition(*body, 2.0f, 1.0f, 8.0f, 90.0f, false, true);
    // The largest offset in the first and in the last quarter of the shake.
    float early = 0.0f;
    float late = 0.0f;
    for (int i = 0; i < 32; ++i) {
        T.Step();
        float size = glm::length(body->LocalPosition());
        if (i < 8) {
            early = std::max(early, size);
        } else if (i >= 24) {
            late = std::max(late, size);
        }
    }
    EXPECT_GT(early, 0.5f);
    EXPECT_LT(late, 0.4f);
}

TEST_F(TransformTweensTest, ASnappedShakeWritesWholeUnits) {
    Random::Seed(5);
    Object* body = T.Make("Body");
    // A start that is not a whole number shows that the resulting position is rounded, not just
    // the offset. The ten steps below stay inside the one-second shake.
    body->SetLocalPosition(Vec3(0.25f, 0, 0));
    tween::ShakePosition(*body, 1.0f, 3.0f, 10.0f, 90.0f, true);
    for (int i = 0; i < 10; ++i) {
        T.Step();
        Vec3 p = body->LocalPosition();
        EXPECT_EQ(p, glm::round(p));
    }
}

TEST_F(TransformTweensTest, AnEndlessShakeKeepsShakingWithNewOffsets) {
    Random::Seed(11);
    Object* body = T.Make("Body");
    tween::ShakePosition(*body, 0.5f, 1.0f, 8.0f, 90.0f, false, false).SetLoops(-1);
    T.Step(2);
    Vec3 first = body->LocalPosition();
    // Half a second is exactly one loop, so both readings fall at the same point of the cycle.
    // Offsets repeated from loop to loop would make them equal.
    Seconds(0.5);
    Vec3 second = body->LocalPosition();
    EXPECT_TRUE(Service.IsTweening(body));
    EXPECT_GT(glm::length(second), 0.0f);
    EXPECT_NE(first, second);
}

TEST_F(TransformTweensTest, APunchSwingsAboutTheStartAndEndsThere) {
    Object* soft = T.Make("Soft");
    Object* stiff = T.Make("Stiff");
    // The last argument is the elasticity: 1 lets the scale swing back below its start, 0 keeps it
    // at or above. A punch of 2 on a scale of 1 can reach about 3.
    tween::PunchScale(*soft, Vec3(2, 2, 0), 1.0f, 2, 1.0f);
    tween::PunchScale(*stiff, Vec3(2, 2, 0), 1.0f, 2, 0.0f);
    float highest = 1.0f;
    float lowest = 1.0f;
    float stiffLowest = 1.0f;
    for (int i = 0; i < 15; ++i) {
        T.Step();
        highest = std::max(highest, soft->LocalScale().x);
        lowest = std::min(lowest, soft->LocalScale().x);
        stiffLowest = std::min(stiffLowest, stiff->LocalScale().x);
        EXPECT_EQ(soft->LocalScale().z, 1.0f);
    }
    EXPECT_GT(highest, 2.5f);
    EXPECT_LT(lowest, 0.8f);      // swings back past the start
    EXPECT_EQ(stiffLowest, 1.0f); // no elasticity: never below the start
    T.Step();
    EXPECT_EQ(soft->LocalScale(), Vec3(1));
    EXPECT_EQ(stiff->LocalScale(), Vec3(1));
}

TEST_F(TransformTweensTest, KillingAnObjectsTweensStopsEveryTransformTween) {
    Object* item = T.Make("Item");
    tween::MoveX(*item, 5.0f, 1.0f);
    tween::Scale(*item, 2.0f, 1.0f);
    tween::Rotate(*item, Vec3(0, 0, 90), 1.0f);
    Seconds(0.25);
    EXPECT_EQ(Service.Kill(item), 3);
    // Read after Kill, so that nothing may move from then on. The second that follows outlasts the
    // 0.75 s the tweens had left.
    Vec3 p = item->Position();
    Vec3 s = item->LocalScale();
    Seconds(1.0);
    EXPECT_EQ(item->Position(), p);
    EXPECT_EQ(item->LocalScale(), s);
    EXPECT_FALSE(Service.IsTweening(item));
}

TEST_F(TransformTweensTest, ReducedMotionDampsShakesPunchesAndSwings) {
    Random::Seed(7);
    Tweens& tweens = T.TheWorld.Get<Tweens>();
    // Switched on before the tweens are made. The shake and punch below have a strength of 1, so
    // their largest offsets compare directly with ReducedMotionStrength.
    tweens.SetReducedMotion(true);
    Object* body = T.Make("Body");
    Object* badge = T.Make("Badge");
    Object* pop = T.Make("Pop");
    tween::ShakePosition(*body, 1.0f, Vec3(1.0f, 1.0f, 0), 16.0f, 90.0f, false, false);
    tween::PunchScale(*badge, Vec3(1.0f), 1.0f, 4, 1.0f);
    // This curve normally swings past its end, here a scale of 2.
    tween::Scale(*pop, Vec3(2.0f), 1.0f).SetEase(Ease::OutElastic);
    float largestShake = 0.0f;
    float largestPunch = 0.0f;
    float previousPop = 1.0f;
    bool popSwung = false;
    for (int i = 0; i < 60; ++i) {
        T.Step();
        Vec3 offset = body->LocalPosition();
        largestShake = std::max({largestShake, std::abs(offset.x), std::abs(offset.y)});
        // The scale rests at 1, so its distance from 1 is the size of the punch.
        largestPunch = std::max(largestPunch, std::abs(badge->LocalScale().x - 1.0f));
        float s = pop->LocalScale().x;
        // Passing 2 or shrinking from one step to the next counts as a swing; the margin leaves
        // out float rounding.
        popSwung = popSwung || s > 2.0f + 1e-4f || s < previousPop - 1e-4f;
        previousPop = s;
    }
    EXPECT_LE(largestShake, Tweens::ReducedMotionStrength + 1e-5f);
    EXPECT_GT(largestShake, 0.0f);
    EXPECT_LE(largestPunch, Tweens::ReducedMotionStrength + 1e-5f);
    EXPECT_FALSE(popSwung); // a plain approach to its end, no overshoot
}

} // namespace
} // namespace pw
