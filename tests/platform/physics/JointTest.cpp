// Spring, hinge and distance joints.
#include "platform/physics/Collider2D.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pw {
namespace {

// Turning drag is zero, so that only joints, gravity and contacts change how the box turns.
Rigidbody2D* Box(test::TestWorld& t, const std::string& name, Vec2 at, float gravityScale = 1.0f) {
    Object* o = t.Make(name);
    o->SetPosition(Vec3(at, 0.0f));
    auto* body = o->Add<Rigidbody2D>();
    body->GravityScale = gravityScale;
    body->AngularDrag = 0.0f;
    o->Add<BoxCollider2D>()->Size = {0.5f, 0.5f};
    return body;
}

// A dragger as the ragdolls use it: a kinematic body carrying the spring.
SpringJoint2D* Dragger(test::TestWorld& t, Rigidbody2D* limb) {
    Object* dragger = t.Make("Dragger");
    // The body is added before the joint, because a joint needs one on its own object.
    dragger->Add<Rigidbody2D>()->BodyType = RigidbodyType::Kinematic;
    auto* spring = dragger->Add<SpringJoint2D>();
    spring->AutoConfigureConnectedAnchor = false;
    // With automatic distance on, building the joint would replace the short rest length set below
    // with the distance between the anchors at that moment.
    spring->AutoConfigureDistance = false;
    spring->Distance = 0.005f;
    spring->Frequency = 3.0f;
    spring->DampingRatio = 0.3f;
    spring->SetConnectedBody(limb);
    return spring;
}

TEST(SpringJoint2D, PullsTheBodyTowardsTheMovedAnchor) {
    test::TestWorld t;
    Rigidbody2D* limb = Box(t, "Limb", {0.0f, 0.0f}, 0.0f);
    SpringJoint2D* spring = Dragger(t, limb);
    // One frame of 1/60 s is shorter than a physics step of 0.02 s. Two frames make sure that a
    // step has run and the joint is built.
    t.Step(2);
    EXPECT_TRUE(spring->IsBuilt());
    spring->GetObject().SetPosition(Vec3(5.0f, 0.0f, 0.0f));
    t.StepSeconds(0.1); // part of the way: the spring is still pulling
    EXPECT_GT(limb->Velocity().x, 1.0f);
    EXPECT_GT(limb->Position().x, 0.1f);
    EXPECT_LT(limb->Position().x, 5.0f);
    // The pull runs along x through the middle of the box, so nothing should push it sideways.
    EXPECT_NEAR(limb->Position().y, 0.0f, 1e-3f);
}

TEST(SpringJoint2D, TheBodyKeepsItsVelocityWhenTheConnectedBodyIsCleared) {
    test::TestWorld t;
    Rigidbody2D* limb = Box(t, "Limb", {0.0f, 0.0f}, 0.0f);
    SpringJoint2D* spring = Dragger(t, limb);
    t.Step(2);
    spring->GetObject().SetPosition(Vec3(5.0f, 0.0f, 0.0f));
    t.StepSeconds(0.1); // part of the way: the spring is still pulling
    spring->SetConnectedBody(nullptr);
    Vec2 thrown = limb->Velocity();
    ASSERT_GT(thrown.x, 1.0f);
    t.StepSeconds(0.5);
    // Nothing pulls any more: no drag, no gravity, so the throw goes on unchanged.
    EXPECT_NEAR(limb->Velocity().x, thrown.x, 1e-4f);
    // Holding nothing, the kinematic dragger's spring has no end that can move: it is not built.
    EXPECT_FALSE(spring->IsBuilt());
}

TEST(SpringJoint2D, AutomaticDistanceIsTheAnchorsDistanceWhenBuilt) {
    test::TestWorld t;
    Rigidbody2D* limb = Box(t, "Limb", {3.0f, 4.0f}, 0.0f);
    Object* holder = t.Make("Holder");
    holder->Add<Rigidbody2D>()->BodyType = RigidbodyType::Kinematic;
    auto* spring = holder->Add<SpringJoint2D>();
    spring->SetConnectedBody(limb);
    spring->AutoConfigureConnectedAnchor = false;
    t.Step(2);
    // From the origin to (3, 4) is 5 units. Building the joint writes this value into the field.
    EXPECT_NEAR(spring->Distance, 5.0f, 1e-4f);
}

// A spring whose two ends cannot move has nothing to solve: it waits, unbuilt, until one of them
// can, and nothing it touches becomes NaN meanwhile.
struct IdleSpringCase {
    const char* Name;
    RigidbodyType Own;
    bool Connected;
    RigidbodyType Other;
    bool Built;
    Vec2 At{1.0f, 2.0f}; // where the dragger is put
};

class IdleSpringTest : public ::testing::TestWithParam<IdleSpringCase> {};

TEST_P(IdleSpringTest, ASpringIsBuiltOnlyWhenOneEndCanMove) {
    const IdleSpringCase& c = GetParam();
    test::TestWorld t;
    Object* dragger = t.Make("Dragger");
    dragger->SetPosition(Vec3(c.At, 10.0f));
    auto* own = dragger->Add<Rigidbody2D>();
    own->BodyType = c.Own;
    own->GravityScale = 0.0f;
    auto* spring = dragger->Add<SpringJoint2D>();
    spring->AutoConfigureDistance = false;
    spring->Distance = 0.0f;
    spring->Frequency = 6.0f;
    spring->DampingRatio = 0.8f;
    Rigidbody2D* other = nullptr;
    if (c.Connected) {
        other = Box(t, "Other", {1.0f, 2.5f}, 0.0f);
        other->BodyType = c.Other;
        spring->SetConnectedBody(other);
    }
    t.StepSeconds(1.0);
    EXPECT_EQ(spring->IsBuilt(), c.Built);
    for (Rigidbody2D* body : {own, other}) {
        if (body == nullptr) {
            continue;
        }
        Vec3 p = body->GetObject().Position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << body->GetObject().Name();
        EXPECT_TRUE(std::isfinite(body->Velocity().x) && std::isfinite(body->Velocity().y))
            << body->GetObject().Name();
    }
    if (c.Own != RigidbodyType::Dynamic) {
        // A dragger that cannot move stays where it is put.
        EXPECT_NEAR(dragger->Position().x, c.At.x, 1e-4f);
        EXPECT_NEAR(dragger->Position().y, c.At.y, 1e-4f);
    }
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, IdleSpringTest,
    ::testing::Values(
        IdleSpringCase{"KinematicAlone", RigidbodyType::Kinematic, false, RigidbodyType::Dynamic, false},
        // On its own anchor in the world, as an unused dragger sits: the spring has no direction.
        IdleSpringCase{"KinematicAloneOnItsAnchor",
                       RigidbodyType::Kinematic,
                       false,
                       RigidbodyType::Dynamic,
                       false,
                       {0.0f, 0.0f}},
        IdleSpringCase{"StaticAlone", RigidbodyType::Static, false, RigidbodyType::Dynamic, false},
        IdleSpringCase{"KinematicToKinematic", RigidbodyType::Kinematic, true, RigidbodyType::Kinematic,
                       false},
        IdleSpringCase{"KinematicToStatic", RigidbodyType::Kinematic, true, RigidbodyType::Static, false},
        IdleSpringCase{"KinematicToDynamic", RigidbodyType::Kinematic, true, RigidbodyType::Dynamic, true},
        IdleSpringCase{"DynamicAlone", RigidbodyType::Dynamic, false, RigidbodyType::Dynamic, true}),
    [](const ::testing::TestParamInfo<IdleSpringCase>& param) { return std::string(param.param.Name); });

TEST(SpringJoint2D, AnIdleDraggerTakesALimbLaterAndPullsIt) {
    test::TestWorld t;
    Rigidbody2D* limb = Box(t, "Limb", {0.0f, 0.0f}, 0.0f);
    SpringJoint2D* spring = Dragger(t, limb);
    spring->SetConnectedBody(nullptr);
    Object& dragger = spring->GetObject();
    t.StepSeconds(0.5); // out of view: nothing held, nothing moves
    ASSERT_FALSE(spring->IsBuilt());
    ASSERT_TRUE(std::isfinite(dragger.Position().x) && std::isfinite(dragger.Position().y));
    spring->SetConnectedBody(limb);
    dragger.SetPosition(Vec3(3.0f, 0.0f, 0.0f));
    t.StepSeconds(0.2);
    EXPECT_TRUE(spring->IsBuilt());
    EXPECT_GT(limb->Position().x, 0.1f);
    EXPECT_NEAR(dragger.Position().x, 3.0f, 1e-4f);
    // A limb that stops being dynamic leaves the spring with nothing to move again.
    limb->BodyType = RigidbodyType::Kinematic;
    t.Step(2);
    EXPECT_FALSE(spring->IsBuilt());
    EXPECT_TRUE(std::isfinite(limb->Position().x) && std::isfinite(dragger.Position().x));
}

struct HingeCase {
    bool UseLimits;
    float MinAngle; // the lowest joint angle allowed while swinging (limits are slightly soft)
};

class HingeTest : public ::testing::TestWithParam<HingeCase> {};

TEST_P(HingeTest, AHingeHoldsTheBodyAtItsPivot) {
    test::TestWorld t;
    // A box 1 unit right of a pivot at the origin, pinned to the world.
    Rigidbody2D* box = Box(t, "Box", {1.0f, 0.0f});
    auto* hinge = box->GetObject().Add<HingeJoint2D>();
    // In the box's own space, one unit to the left, which is the world origin. With no connected
    // body set, the hinge pins that point to the world.
    hinge->Anchor = {-1.0f, 0.0f};
    hinge->UseLimits = GetParam().UseLimits;
    // Both angles are set in every case, but they take effect only when limits are in use.
    hinge->LowerAngle = -20.0f;
    hinge->UpperAngle = 20.0f;
    float lowest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        t.Step();
        // The joint angle starts at 0 and gravity turns the box clockwise, to negative angles, so
        // the smallest value is the furthest swing.
        lowest = std::min(lowest, hinge->JointAngle());
        Vec2 p = box->Position();
        // Checked in every frame, since a joint that slips and recovers would pass a check at the
        // end.
        ASSERT_NEAR(glm::length(p), 1.0f, 0.02f) << "frame " << i;
    }
    EXPECT_GE(lowest, GetParam().MinAngle);
    // Makes sure that the box did swing. A box that never moved would pass all the checks above.
    EXPECT_LT(lowest, -10.0f);
}

// Without limits, a box let go level with its pivot can swing down and up to the other side, near
// -180 degrees. With limits it must stop near -20, and -25 leaves room for their softness.
INSTANTIATE_TEST_SUITE_P(Limits, HingeTest,
                         ::testing::Values(HingeCase{false, -180.0f}, HingeCase{true, -25.0f}));

TEST(HingeJoint2D, OneOfSeveralJointsCanBeDestroyedByIndex) {
    test::TestWorld t;
    Rigidbody2D* box = Box(t, "Box", {0.0f, 0.0f});
    Object& o = box->GetObject();
    o.Add<HingeJoint2D>()->ConnectedAnchor = {0.0f, 1.0f};
    o.Add<HingeJoint2D>()->ConnectedAnchor = {0.0f, -1.0f};
    t.Step(2);
    std::vector<HingeJoint2D*> joints = o.GetAll<HingeJoint2D>();
    ASSERT_EQ(joints.size(), 2u);
    // Taken before the removal, so the check below proves that the other joint is gone and this
    // very one remains.
    HingeJoint2D* kept = joints[1];
    t.TheWorld.Destroy(joints[0]);
    t.Step(2);
    ASSERT_EQ(o.GetAll<HingeJoint2D>().size(), 1u);
    EXPECT_EQ(o.GetAll<HingeJoint2D>()[0], kept);
    EXPECT_TRUE(kept->IsBuilt());
}

TEST(HingeJoint2D, ADisabledJointLetsGo) {
    test::TestWorld t;
    Rigidbody2D* box = Box(t, "Box", {0.0f, 0.0f});
    auto* hinge = box->GetObject().Add<HingeJoint2D>();
    // Half a second under gravity without falling shows that the hinge holds. Only then does
    // letting go mean something.
    t.StepSeconds(0.5);
    EXPECT_NEAR(box->Position().y, 0.0f, 0.01f);
    hinge->SetEnabled(false);
    t.StepSeconds(0.5);
    // In free fall for 0.5 s the box drops about 1.3 units, so -0.5 leaves a wide margin.
    EXPECT_LT(box->Position().y, -0.5f);
}

TEST(Joint2D, AJointWithoutABodyOnItsObjectReportsItOnce) {
    test::TestWorld t;
    Object* o = t.Make("Loose");
    o->Add<DistanceJoint2D>();
    // Several physics steps run in five frames, so an error repeated in each step would raise the
    // count.
    t.Step(5);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "DistanceJoint2D on 'Loose' needs a Rigidbody2D on its object"));
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 1);
}

TEST(DistanceJoint2D, KeepsTheBodiesAtTheirDistance) {
    test::TestWorld t;
    Rigidbody2D* a = Box(t, "A", {0.0f, 0.0f}, 0.0f);
    // A kinematic body isn't pulled by the rod, so it serves as a fixed point to hang from.
    a->BodyType = RigidbodyType::Kinematic;
    Rigidbody2D* b = Box(t, "B", {2.0f, 0.0f});
    auto* rod = b->GetObject().Add<DistanceJoint2D>();
    // No distance is given: the rod takes the 2 units between the bodies when it is built.
    rod->SetConnectedBody(a);
    t.StepSeconds(1.0);
    EXPECT_NEAR(glm::length(b->Position() - a->Position()), 2.0f, 0.02f);
    EXPECT_LT(b->Position().y, -0.5f); // it swings down on its rod
}

} // namespace
} // namespace pw
