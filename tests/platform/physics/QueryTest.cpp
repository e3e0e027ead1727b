// Ray casts, point queries, bounds, touching, and the 3D pointer boxes.
#include "platform/core/DebugLines.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// GoogleTest builds a new fixture object for each test, so the world and its colliders start empty
// each time and one test's boxes can't turn up in another's queries.
class Queries : public ::testing::Test {
protected:
    Queries() {
        // A layer's number is its place in this list, empty names included: "PointerSkip" is 2,
        // "Draggable" 8 and "Ground" 10. The tests pass 2 and 8 as bare numbers, so inserting or
        // removing an entry here shifts what they mean.
        t.TheWorld.Project().Layers = {
            "Normal", "Effects",   "PointerSkip",        "",       "",          "Screen", "",
            "",       "Draggable", "RagdollNoCollision", "Ground", "OceanFloor"};
    }
    // The box is centred on `at` and `size` is its full width and height, so size 1 at x 0 spans
    // -0.5 to 0.5. Depth starts at 0; tests that need another z set it afterwards.
    Collider2D* Box(const std::string& name, Vec2 at, Vec2 size, int layer = 0) {
        Object* o = t.Make(name);
        o->SetLayer(layer);
        o->SetPosition(Vec3(at, 0.0f));
        auto* box = o->Add<BoxCollider2D>();
        box->Size = size;
        return box;
    }
    Physics2D& Physics() { return t.TheWorld.Get<Physics2D>(); }
    test::TestWorld t;
};

TEST_F(Queries, APointQueryHitsOnlyTheGivenLayer) {
    Collider2D* plain = Box("Plain", {0.0f, 0.0f}, {2.0f, 2.0f}, 0);
    Collider2D* limb = Box("Limb", {0.5f, 0.0f}, {2.0f, 2.0f}, 8);
    struct Case {
        std::uint32_t Mask;
        Collider2D* Expected;
    } cases[] = {{Physics().LayerMask({"Draggable"}), limb},
                 {Physics().LayerMask({"Normal"}), plain},
                 {Physics().LayerMask({"Ground"}), nullptr}};
    for (const Case& c : cases) {
        // A zero direction turns the ray cast into a point query, which is why a hit reports the
        // origin itself and distance 0. The point lies in both boxes (x -1 to 1 and -0.5 to 1.5),
        // so the mask alone decides which one is found.
        RayHit2D hit = Physics().RayCast({0.2f, 0.1f}, {0.0f, 0.0f}, Physics2D::Unlimited, c.Mask);
        EXPECT_EQ(hit.Collider, c.Expected);
        if (hit) {
            EXPECT_EQ(hit.Point, Vec2(0.2f, 0.1f));
            EXPECT_EQ(hit.Distance, 0.0f);
        }
    }
    EXPECT_EQ(Physics().OverlapPointAll({0.2f, 0.1f}).size(), 2u);
}

TEST_F(Queries, ARayCastFindsTheNearestColliderWithPointNormalAndDistance) {
    Box("Near", {0.0f, 0.0f}, {1.0f, 1.0f});
    Box("Far", {3.0f, 0.0f}, {1.0f, 1.0f});
    // The direction has length 2, yet the distance expected is in world units: from x -5 to the
    // near face at -0.5 is 4.5. A result scaled by the direction's length would fail here.
    RayHit2D hit = Physics().RayCast({-5.0f, 0.0f}, {2.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.Collider->GetObject().Name(), "Near");
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.Point.x, -0.5f, 1e-3f);
    EXPECT_NEAR(hit.Normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(Physics().RayCastAll({-5.0f, 0.0f}, {1.0f, 0.0f}).size(), 2u);
    EXPECT_FALSE(Physics().RayCast({-5.0f, 0.0f}, {1.0f, 0.0f}, 4.0f)); // too short
    EXPECT_FALSE(Physics().RayCast({-5.0f, 0.0f}, {0.0f, 1.0f}));       // wrong way
}

TEST_F(Queries, RaysSkipIgnoreRaycastUnlessAsked) {
    Box("Hidden", {0.0f, 0.0f}, {1.0f, 1.0f}, 2);
    // The default mask leaves out layer 2, so the box is passed over although it lies straight in
    // the ray's path. Only the explicit AllLayers mask below brings it back.
    EXPECT_FALSE(Physics().RayCast({-5.0f, 0.0f}, {1.0f, 0.0f}));
    EXPECT_TRUE(Physics().RayCast({-5.0f, 0.0f}, {1.0f, 0.0f}, Physics2D::Unlimited, Physics2D::AllLayers));
}

TEST_F(Queries, ACameraRayFindsEveryColliderUnderItNearestFirst) {
    Collider2D* back = Box("Back", {0.0f, 0.0f}, {4.0f, 4.0f});
    // Depth doesn't take part in the 2D overlap; it sets the order of the hits. From z -10 the
    // front box at z 1 is 11 away and the back one at z 5 is 15, so the box made second has to
    // come first.
    back->GetObject().SetPosition(Vec3(0.0f, 0.0f, 5.0f));
    Collider2D* front = Box("Front", {0.0f, 0.0f}, {1.0f, 1.0f});
    front->GetObject().SetPosition(Vec3(0.3f, 0.0f, 1.0f));
    Ray ray{Vec3(0.2f, 0.0f, -10.0f), Vec3(0.0f, 0.0f, 1.0f)};
    std::vector<RayHit2D> hits = Physics().CollidersUnderRay(ray);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Collider, front);
    EXPECT_NEAR(hits[0].Distance, 11.0f, 1e-4f);
    EXPECT_EQ(hits[1].Collider, back);
    // The front box spans x -0.2 to 0.8 and the back one -2 to 2, so x 1.5 leaves only the back
    // box under the ray.
    ray.Origin.x = 1.5f; // beside the front box
    hits = Physics().CollidersUnderRay(ray);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Collider, back);
}

TEST_F(Queries, AConcavePolygonHasNoShapeInItsNotch) {
    Object* o = t.Make("L");
    auto* poly = o->Add<PolygonCollider2D>();
    // An L whose notch is the square from (1, 1) to (2, 2). The last query point, (1.5, 1.5), is
    // within the bounding box but not in the polygon, so a test against bounds alone would wrongly
    // hit.
    poly->Points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    EXPECT_EQ(Physics().OverlapPoint({0.5f, 1.5f}), poly);
    EXPECT_EQ(Physics().OverlapPoint({1.5f, 0.5f}), poly);
    EXPECT_EQ(Physics().OverlapPoint({1.5f, 1.5f}), nullptr);
}

TEST_F(Queries, ACapsuleHasRoundEnds) {
    Object* o = t.Make("Pill");
    auto* capsule = o->Add<CapsuleCollider2D>();
    // Width 1 gives the ends a radius of 0.5 around y 1 and -1. The corner point (0.45, 1.45) is
    // about 0.64 from the upper centre and so outside, while (0, 1.45) is 0.45 from it and inside.
    capsule->Size = {1.0f, 3.0f};
    EXPECT_EQ(Physics().OverlapPoint({0.0f, 1.45f}), capsule);  // the tip of the top end
    EXPECT_EQ(Physics().OverlapPoint({0.45f, 0.0f}), capsule);  // the straight side
    EXPECT_EQ(Physics().OverlapPoint({0.45f, 1.45f}), nullptr); // the box corner the end cuts off
    // No step runs between this change and the query, so the query itself has to take up the new
    // direction.
    capsule->Direction = CapsuleDirection::Horizontal;
    EXPECT_EQ(Physics().OverlapPoint({0.0f, 1.45f}), nullptr);
}

TEST_F(Queries, BoundsFollowOffsetSizeAndScale) {
    Collider2D* box = Box("Box", {1.0f, 2.0f}, {2.0f, 1.0f});
    box->Offset = {0.5f, 0.0f};
    // Scale applies to the offset as well as the size: centre x is 1 + 0.5 * 2 = 2, and the size 2
    // by 1 becomes 4 by 2. ToString prints extents, which are half of that.
    box->GetObject().SetLocalScale(Vec3(2.0f, 2.0f, 1.0f));
    Bounds2D b = box->Bounds();
    EXPECT_NEAR(b.Center().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.Center().y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.Size().x, 4.0f, 1e-4f);
    EXPECT_NEAR(b.Size().y, 2.0f, 1e-4f);
    EXPECT_EQ(b.ToString(), "Center: (2.00, 2.00), Extents: (2.00, 1.00)");
    box->SetEnabled(false);
    EXPECT_EQ(box->Bounds().Size(), Vec2(0.0f));
}

TEST_F(Queries, IsTouchingTellsOverlappingCollidersFromSeparateOnes) {
    Collider2D* floor = Box("Floor", {0.0f, 0.0f}, {4.0f, 1.0f});
    Collider2D* far = Box("Far", {10.0f, 0.0f}, {1.0f, 1.0f});
    Object* ball = t.Make("Ball");
    ball->SetPosition(Vec3(0.0f, 2.0f, 0.0f));
    ball->Add<Rigidbody2D>();
    auto* circle = ball->Add<CircleCollider2D>();
    // The ball starts above the floor and has to fall onto it before the two can touch, so the
    // simulation must run first. Touching is then checked from both sides, as it must not depend
    // on which collider is asked.
    t.StepSeconds(1.5);
    EXPECT_TRUE(circle->IsTouching(*floor));
    EXPECT_TRUE(floor->IsTouching(*circle));
    EXPECT_FALSE(circle->IsTouching(*far));
}

TEST_F(Queries, ATriggerCanBeMadeSolidAtRunTime) {
    Collider2D* floor = Box("Floor", {0.0f, 0.0f}, {4.0f, 1.0f});
    floor->IsTrigger = true;
    Object* ball = t.Make("Ball");
    ball->SetPosition(Vec3(0.0f, 2.0f, 0.0f));
    ball->Add<Rigidbody2D>();
    ball->Add<CircleCollider2D>();
    // These steps run while the floor is still a trigger, so the change below has to reach a
    // collider already in the simulation, not just one about to enter it.
    t.Step(2);
    floor->IsTrigger = false;
    t.StepSeconds(1.5);
    // The floor's top is at 0.5 and the ball's radius is 0.5, so it rests with its centre at 1.
    // Had the floor stayed a trigger, the ball would have dropped past it.
    EXPECT_NEAR(ball->Position().y, 1.0f, 0.05f);
}

TEST_F(Queries, ThreeDimensionalBoxesAreHitByRaysWhileEnabled) {
    Object* bubble = t.Make("Bubble");
    bubble->SetPosition(Vec3(1.0f, 0.0f, 2.0f));
    auto* box = bubble->Add<BoxCollider>();
    box->Size = {2.0f, 1.0f, 1.0f};
    Ray ray{Vec3(1.5f, 0.2f, -10.0f), Vec3(0.0f, 0.0f, 1.0f)};
    std::vector<BoxHit> hits = Physics().BoxesUnderRay(ray);
    ASSERT_EQ(hits.size(), 1u);
    // The box is 1 deep around z 2, so its near face is at 1.5, which is 11.5 from the origin at z
    // -10. The distance is to the face, not to the centre.
    EXPECT_NEAR(hits[0].Distance, 11.5f, 1e-4f);
    ray.Origin.y = 0.7f; // above it
    EXPECT_TRUE(Physics().BoxesUnderRay(ray).empty());
    // The ray goes back to a height that hit before, so that only the disabled box can explain the
    // empty result.
    ray.Origin.y = 0.2f;
    box->SetEnabled(false);
    EXPECT_TRUE(Physics().BoxesUnderRay(ray).empty());
}

TEST_F(Queries, AnUnknownLayerNameIsReported) {
    // An unknown name adds no bit to the mask, so a mask of such names alone is 0 and selects no
    // layer.
    EXPECT_EQ(Physics().LayerMask({"Nowhere"}), 0u);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "Physics2D: unknown layer \"Nowhere\""));
}

// Physics draws nothing itself: its debug rays go into the core's overlay for whoever draws.
TEST(DebugRays, ArePushedIntoTheDebugLinesOfTheFrameAndGoAtItsEnd) {
    test::TestWorld t;
    t.TheWorld.Get<Physics2D>().DrawRay({1.0f, 2.0f}, {3.0f, -1.0f}, Color(1.0f, 0.0f, 0.0f, 1.0f));
    const std::vector<DebugLine>& lines = t.TheWorld.Get<DebugLines>().Lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(Vec2(1.0f, 2.0f), lines[0].From);
    EXPECT_EQ(Vec2(4.0f, 1.0f), lines[0].To) << "the direction's length is the ray's";
    EXPECT_EQ(1.0f, lines[0].Tint.r);
    // The step ends the frame and drops its lines, so they have to be read before it.
    t.Step();
    EXPECT_TRUE(t.TheWorld.Get<DebugLines>().Lines().empty());
}

} // namespace
} // namespace pw
