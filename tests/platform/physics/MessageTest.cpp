// Contact and trigger messages, the layer matrix, and destruction inside a message.
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pw {
namespace {

// Counts the messages its object receives and keeps the last details.
class Recorder : public Component {
    PW_TYPE(Recorder)
public:
    // Running totals that are not reset, so a test with several landings compares them with the
    // number of landings so far.
    int ContactEnters = 0, ContactStays = 0, ContactExits = 0;
    int TriggerEnters = 0, TriggerStays = 0, TriggerExits = 0;
    Vec2 RelativeVelocity{0.0f};
    Vec2 Normal{0.0f};
    // Written by contact and trigger enters alike, so it names whichever came last.
    std::string Other;
    bool DestroyOtherOnEnter = false;
    bool DestroyOwnBodyOnEnter = false;

    // The details are copied first and the destroying is done last, because the contact's object
    // may be gone once DestroyImmediate returns.
    void OnContactEnter(const Contact& c) override {
        ++ContactEnters;
        RelativeVelocity = c.RelativeVelocity;
        // The contact's object is the other side of the pair, while the bare GetObject() below is
        // the recorder's own.
        Other = c.GetObject()->Name();
        // Without contact points the normal keeps its previous value.
        if (c.PointCount > 0) {
            Normal = c.Points[0].Normal;
        }
        if (DestroyOtherOnEnter) {
            GetWorld().DestroyImmediate(c.GetObject());
        }
        if (DestroyOwnBodyOnEnter) {
            GetWorld().DestroyImmediate(GetObject().Get<Rigidbody2D>());
        }
    }
    void OnContactStay(const Contact&) override { ++ContactStays; }
    void OnContactExit(const Contact&) override { ++ContactExits; }
    void OnTriggerEnter(Collider2D& other) override {
        ++TriggerEnters;
        Other = other.GetObject().Name();
    }
    void OnTriggerStay(Collider2D&) override { ++TriggerStays; }
    void OnTriggerExit(Collider2D&) override { ++TriggerExits; }
};
PW_COMPONENT(Recorder, Component)

class PhysicsMessages : public ::testing::Test {
protected:
    PhysicsMessages() {
        auto& project = t.TheWorld.Project();
        // A layer's number is its index in this list, so 9 is RagdollNoCollision and 0 is Normal.
        project.Layers = {"Normal", "Effects",   "PointerSkip",        "",       "",          "Screen", "",
                          "",       "Draggable", "RagdollNoCollision", "Ground", "OceanFloor"};
        // Row 9, bit 9: layer 9 ignores itself but still meets the other layers. Being on the
        // diagonal, the pair needs only this one entry.
        project.IgnoreCollision[9] |= 1u << 9;
    }
    // The box is 1 high, so its top lies half a unit above y: at -1.5 by default. It has no body
    // and stays static.
    Object* Ground(float y = -2.0f) {
        Object* g = t.Make("Ground");
        g->SetPosition(Vec3(0.0f, y, 0.0f));
        g->Add<BoxCollider2D>()->Size = {20.0f, 1.0f};
        return g;
    }
    // The circle keeps its default radius of 0.5, so a ball on the default ground rests at y = -1.
    Object* Ball(const std::string& name, Vec2 at, int layer = 0) {
        Object* b = t.Make(name);
        b->SetLayer(layer);
        b->SetPosition(Vec3(at, 0.0f));
        b->Add<Rigidbody2D>();
        b->Add<CircleCollider2D>();
        return b;
    }
    // GoogleTest makes a new fixture for each test, so each starts with its own world and layer
    // settings.
    test::TestWorld t;
};

TEST_F(PhysicsMessages, AContactEnterReachesBothSidesWithTheRelativeVelocity) {
    Recorder* ground = Ground()->Add<Recorder>();
    Object* ball = Ball("Ball", {0.0f, 3.0f});
    Recorder* ballRec = ball->Add<Recorder>();
    // Falls 4.0 units (from y 3 to the ground's top at -1.5 plus the radius): about 8.9 units/s.
    t.StepSeconds(2.0);
    ASSERT_EQ(ballRec->ContactEnters, 1);
    ASSERT_EQ(ground->ContactEnters, 1);
    EXPECT_EQ(ballRec->Other, "Ground");
    EXPECT_EQ(ground->Other, "Ball");
    float impact = std::sqrt(2.0f * 9.81f * 4.0f);
    // Each side sees the other's velocity minus its own: the ball gets 0 - (-8.86) = +8.86 and the
    // ground -8.86. Speed grows by about 0.2 per step, so the landing can differ slightly from the
    // formula.
    EXPECT_NEAR(ballRec->RelativeVelocity.y, impact, 0.5f);
    EXPECT_NEAR(ground->RelativeVelocity.y, -impact, 0.5f);
    EXPECT_NEAR(ballRec->Normal.y, 1.0f, 1e-3f); // from the ground towards the ball
    // The ball lands after about 0.9 s, which leaves over a second of touching to be reported.
    EXPECT_GT(ballRec->ContactStays, 10);
    EXPECT_EQ(ballRec->ContactExits, 0);
}

// The zone spans y from -0.5 to 0.5, so the ball overlaps it from y = 1 down to y = -1. That takes
// about 0.26 s, or some 13 steps, enough for stays between the enter and the exit.
TEST_F(PhysicsMessages, ABodyPassingThroughATriggerEntersOnceAndExitsOnce) {
    Object* zone = t.Make("Zone");
    auto* box = zone->Add<BoxCollider2D>();
    box->IsTrigger = true;
    box->Size = {4.0f, 1.0f};
    Recorder* zoneRec = zone->Add<Recorder>();
    Object* ball = Ball("Ball", {0.0f, 3.0f});
    Recorder* ballRec = ball->Add<Recorder>();
    t.StepSeconds(2.0);
    EXPECT_LT(ball->Position().y, -3.0f); // fell through: triggers do not push
    EXPECT_EQ(zoneRec->TriggerEnters, 1);
    EXPECT_EQ(zoneRec->TriggerExits, 1);
    EXPECT_GT(zoneRec->TriggerStays, 0);
    EXPECT_EQ(ballRec->TriggerEnters, 1);
    EXPECT_EQ(ballRec->TriggerExits, 1);
    EXPECT_EQ(zoneRec->Other, "Ball");
    EXPECT_EQ(zoneRec->ContactEnters, 0);
}

// The collider sits on the limb and the body on its parent. One touch must give one enter to each
// of the two objects, just as a ball holding both on one object gets a single enter.
TEST_F(PhysicsMessages, MessagesAlsoReachTheBodysObjectWhenTheColliderIsOnAChild) {
    Ground();
    Object* body = t.Make("Body");
    body->SetPosition(Vec3(0.0f, 0.0f, 0.0f));
    body->Add<Rigidbody2D>();
    Recorder* bodyRec = body->Add<Recorder>();
    Object* limb = t.Make("Limb", body);
    limb->Add<CircleCollider2D>();
    Recorder* limbRec = limb->Add<Recorder>();
    t.StepSeconds(1.5);
    EXPECT_EQ(bodyRec->ContactEnters, 1);
    EXPECT_EQ(limbRec->ContactEnters, 1);
}

// Many pairs beginning and ending together, twice over: each pair enters and exits once per
// landing, so none is lost or left behind in the table of touching pairs.
TEST_F(PhysicsMessages, ManyPairsEnterAndExitOncePerLanding) {
    Ground();
    std::vector<Recorder*> boxes;
    for (int i = 0; i < 40; ++i) {
        Object* o = t.Make("Box" + std::to_string(i));
        // Centres run from -9.75 to 9.75, all over the ground's 20 units. Boxes 0.3 wide at a
        // spacing of 0.5 leave gaps of 0.2, so each should touch the ground alone and its counts
        // stay at one per landing.
        o->SetPosition(Vec3(-9.75f + 0.5f * static_cast<float>(i), -1.0f, 0.0f));
        o->Add<Rigidbody2D>();
        o->Add<BoxCollider2D>()->Size = {0.3f, 0.3f};
        boxes.push_back(o->Add<Recorder>());
    }
    for (int landing = 1; landing <= 2; ++landing) {
        // The first drop is 0.35 units and takes about 0.27 s. The second is 1 unit and takes
        // about 0.45 s, which fits because the three frames after the lift count towards it too.
        t.StepSeconds(0.5); // landed and resting
        for (Recorder* r : boxes) {
            ASSERT_EQ(r->ContactEnters, landing) << r->GetObject().Name();
            // Before the lift, only the earlier landings have ended, hence one exit fewer than
            // enters.
            ASSERT_EQ(r->ContactExits, landing - 1) << r->GetObject().Name();
            r->GetObject().SetPosition(r->GetObject().Position() + Vec3(0.0f, 1.0f, 0.0f));
        }
        // Three frames are 0.05 s, time for the physics to notice the lift but far too short to
        // land again.
        t.Step(3); // lifted clear
        for (Recorder* r : boxes) {
            EXPECT_EQ(r->ContactExits, landing) << r->GetObject().Name();
        }
    }
    EXPECT_GT(boxes.front()->ContactStays, 10);
}

// Stays reach a component added while the pair is already touching, though nothing on either
// object took messages before.
TEST_F(PhysicsMessages, AComponentAddedToATouchingPairGetsItsStays) {
    Ground();
    Object* ball = Ball("Ball", {0.0f, -1.0f});
    t.StepSeconds(0.5);
    Recorder* late = ball->Add<Recorder>();
    t.Step(5);
    // Five frames last about 0.083 s and hold four steps, each of which should bring a stay. No
    // enter comes, since the touch began before the recorder existed.
    EXPECT_GE(late->ContactStays, 4);
    EXPECT_EQ(late->ContactEnters, 0);
    // And once it is gone, the pair is quiet again (and nothing breaks).
    t.TheWorld.DestroyImmediate(late);
    t.Step(5);
    EXPECT_TRUE(ball->Get<Rigidbody2D>() != nullptr);
}

TEST_F(PhysicsMessages, TheLayerMatrixKeepsIgnoredLayersApart) {
    Object* lower = t.Make("Lower");
    lower->SetLayer(9);
    // Its top is at y = 0.5, so a ball that collides with it comes to rest at y = 1.
    lower->Add<BoxCollider2D>()->Size = {4.0f, 1.0f};
    // The balls are 2 apart with a radius of 0.5 and both start above the box, so the layer is the
    // only thing that decides which one is stopped.
    Object* same = Ball("SameLayer", {-1.0f, 2.0f}, 9);
    Object* other = Ball("OtherLayer", {1.0f, 2.0f}, 0);
    Recorder* sameRec = same->Add<Recorder>();
    Recorder* otherRec = other->Add<Recorder>();
    t.StepSeconds(2.0);
    EXPECT_EQ(sameRec->ContactEnters, 0);
    EXPECT_LT(same->Position().y, -3.0f);
    EXPECT_EQ(otherRec->ContactEnters, 1);
    EXPECT_NEAR(other->Position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsMessages, DestroyingTheOtherObjectInsideAMessageDoesNoHarm) {
    // A Ref can be asked after the destruction whether its object still exists; a raw pointer
    // would dangle.
    Ref<Object> ground(Ground());
    ground->Add<Recorder>();
    Object* a = Ball("A", {-1.0f, 0.0f});
    Object* b = Ball("B", {1.0f, 0.0f});
    Recorder* aRec = a->Add<Recorder>();
    aRec->DestroyOtherOnEnter = true; // destroys the ground
    Recorder* bRec = b->Add<Recorder>();
    // A and B fall from the same height and reach the ground together, so B's contact may still be
    // waiting for its message when A destroys the ground. A body removed from within its own
    // message is covered too.
    bRec->DestroyOwnBodyOnEnter = true;
    t.StepSeconds(2.0);
    EXPECT_FALSE(ground); // gone, and the reference says so
    EXPECT_EQ(aRec->ContactEnters, 1);
    EXPECT_LT(a->Position().y, -3.0f); // nothing holds it any more
}

TEST_F(PhysicsMessages, DisablingATriggerSendsAnExitToWhatWasInside) {
    Object* zone = t.Make("Zone");
    auto* box = zone->Add<BoxCollider2D>();
    box->IsTrigger = true;
    box->Size = {4.0f, 4.0f};
    Object* ball = Ball("Ball", {0.0f, 0.0f});
    // Without gravity the ball stays inside the zone, so only disabling the trigger can end the
    // overlap.
    ball->Get<Rigidbody2D>()->GravityScale = 0.0f;
    Recorder* ballRec = ball->Add<Recorder>();
    t.Step(3);
    ASSERT_EQ(ballRec->TriggerEnters, 1);
    box->SetEnabled(false);
    t.Step(3);
    EXPECT_EQ(ballRec->TriggerExits, 1);
    // Taken after the exit, to show that no stay follows it.
    int stays = ballRec->TriggerStays;
    t.Step(3);
    EXPECT_EQ(ballRec->TriggerStays, stays);
}

} // namespace
} // namespace pw

namespace pw {
namespace {

TEST_F(PhysicsMessages, AStaticTriggerMovedOntoARestingBodyStillReportsTheEntry) {
    Ground();
    Object* ball = Ball("Ball", {0.0f, -1.0f});
    Recorder* ballRec = ball->Add<Recorder>();
    t.StepSeconds(2.0); // long enough to fall asleep on the ground
    // The test means nothing with an awake ball, so it stops here if the ball hasn't gone to
    // sleep.
    ASSERT_FALSE(ball->Get<Rigidbody2D>()->IsAwake());
    Object* zone = t.Make("Zone");
    // Starts well away from the ball, spanning x from 9 to 11, and is stepped there first, so the
    // overlap comes from the move and not from creation.
    zone->SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    auto* box = zone->Add<BoxCollider2D>();
    box->IsTrigger = true;
    box->Size = {2.0f, 2.0f};
    t.Step(3);
    // Box2D does not update a contact between a static body and a sleeping one, so moving the zone
    // has to do more than shift its shape for the ball to hear of it.
    zone->SetPosition(Vec3(0.0f, -1.0f, 0.0f));
    t.Step(3);
    EXPECT_EQ(ballRec->TriggerEnters, 1);
    // The landing had set this to the ground's name, so the value also shows that the trigger's
    // enter came later.
    EXPECT_EQ(ballRec->Other, "Zone");
}

} // namespace
} // namespace pw
