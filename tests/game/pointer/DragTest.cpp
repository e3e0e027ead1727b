/*
 * Tests what happens to physics objects and effects when the player presses, drags and lets go: a
 * shake, a grab, a drop into a target and a swipe trail. Each fixture builds its objects in a
 * PointerWorld and steps once so that the components can start before the test acts. Props are
 * then moved by setting their position and stepping long enough for the physics to notice, while
 * presses and releases go in as screen pixels. Results are read from velocities, joints, parents
 * or a counter machine.
 */
#include "PointerWorld.h"

#include "game/pointer/DraggableShaker.h"
#include "game/pointer/ObjectGrabber.h"
#include "game/pointer/OnDragReleaseCollision.h"
#include "game/pointer/SwipeTrail.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

// A body carrying the shaker and a second, affected body five units away, so that the two boxes do
// not touch and disturb the measured velocities.
class DraggableShakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Object* body = p.t.Make("Body");
        rb = body->Add<Rigidbody2D>();
        body->Add<BoxCollider2D>();
        Object* arm = p.t.Make("Arm");
        arm->SetPosition(Vec3(5.0f, 0.0f, 0.0f));
        limb = arm->Add<Rigidbody2D>();
        // This differs from the body's value of 1, so the restore check proves that each body gets
        // its own gravity back and not a shared one.
        limb->GravityScale = 0.5f;
        arm->Add<BoxCollider2D>();
        shaker = body->Add<DraggableShaker>();
        shaker->_affectedRigidbodies = {Ref<Rigidbody2D>(limb)};
        p.t.Step();
        // Gravity may have given the body some fall speed during the step. Clearing it lets the
        // tests compare velocities with the pushes alone.
        rb->SetVelocity(Vec2(0.0f));
    }

    test::PointerWorld p;
    Rigidbody2D* rb = nullptr;
    Rigidbody2D* limb = nullptr;
    DraggableShaker* shaker = nullptr;
};

// The checks fall between the events of one shake: the first push comes before 0.2 s, the opposite
// one before 0.5 s, and the end with the gravity restore before 0.8 s.
TEST_F(DraggableShakerTest, PushesHalfThenFullTheOtherWayWithGravityOffAndRestoresIt) {
    shaker->ApplyShake();
    EXPECT_TRUE(shaker->IsShaking());
    EXPECT_EQ(rb->GravityScale, 0.0f);
    EXPECT_EQ(limb->GravityScale, 0.0f);
    p.t.StepSeconds(0.2);
    // +0.5 x (10, 15) N for one 0.02 s step on 1 kg.
    EXPECT_NEAR(rb->Velocity().x, 0.1f, 1e-3f);
    EXPECT_NEAR(rb->Velocity().y, 0.15f, 1e-3f);
    p.t.StepSeconds(0.3);
    // -(10, 15) N at 0.375 s.
    EXPECT_NEAR(rb->Velocity().x, -0.1f, 1e-3f);
    EXPECT_NEAR(rb->Velocity().y, -0.15f, 1e-3f);
    EXPECT_TRUE(shaker->IsShaking());
    p.t.StepSeconds(0.3);
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_EQ(rb->GravityScale, 1.0f);
    EXPECT_EQ(limb->GravityScale, 0.5f);
}

TEST_F(DraggableShakerTest, APressAnywhereShakesATenthOfASecondLater) {
    // This pixel is in a corner of the screen, away from both bodies: the press does not have to
    // hit the shaker.
    p.Down(Vec2(50.0f, 50.0f));
    p.t.Step();
    EXPECT_FALSE(shaker->IsShaking());
    p.t.StepSeconds(0.1);
    EXPECT_TRUE(shaker->IsShaking());
    // A press during the shake does not restart it: it ends on time.
    p.Up(Vec2(50.0f, 50.0f));
    p.t.Step();
    p.Down(Vec2(50.0f, 50.0f));
    // A restart would begin 0.1 s after the second press, so it would have run for just 0.7 s by
    // now.
    p.t.StepSeconds(0.8); // a restarted shake would still run
    EXPECT_FALSE(shaker->IsShaking());
}

TEST_F(DraggableShakerTest, ZeroMovesRestoreGravityAtOnceWithoutAPush) {
    shaker->_shakeMoves = 0;
    rb->GravityScale = 0.0f; // left off by someone else; the shake puts the cached value back
    shaker->ApplyShake();
    // No step was needed: with zero moves the shake begins and ends inside ApplyShake.
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_EQ(rb->GravityScale, 1.0f);
    p.t.StepSeconds(0.1);
    // Just x is checked, because gravity is back on and pulls the body down along y.
    EXPECT_NEAR(rb->Velocity().x, 0.0f, 1e-4f);
}

TEST_F(DraggableShakerTest, HandleOnDragShakesOnlyWithApplyOnDragAndAlwaysFlipsActive) {
    struct Case {
        bool ApplyOnDrag;
        bool Shakes;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.ApplyOnDrag);
        shaker->ApplyOnDrag = c.ApplyOnDrag;
        ASSERT_TRUE(shaker->IsActive());
        // Each call flips the active flag, and the shake decision uses the value from before the
        // flip. Two calls per case leave the shaker active for the next one.
        shaker->HandleOnDrag(); // a grab
        EXPECT_EQ(shaker->IsShaking(), c.Shakes);
        EXPECT_FALSE(shaker->IsActive());
        // One second outlasts a whole shake, so a shake seen after the next call would be a new
        // one.
        p.t.StepSeconds(1.0);
        shaker->HandleOnDrag(); // the release: inactive, so no shake
        EXPECT_FALSE(shaker->IsShaking());
        EXPECT_TRUE(shaker->IsActive());
    }
    // While inactive, presses do not shake either.
    shaker->ApplyOnDrag = false;
    shaker->HandleOnDrag();
    p.Down(Vec2(50.0f, 50.0f));
    // This is twice the 0.1 s delay between a press and its shake, so a shake would have begun by
    // now.
    p.t.StepSeconds(0.2);
    EXPECT_FALSE(shaker->IsShaking());
}

// Builds a hand with a trigger box and a turned, offset grab point, and props that are brought
// into that trigger one at a time.
class ObjectGrabberTest : public ::testing::Test {
protected:
    ObjectGrabber* Grabber(bool hinge) {
        Object* hand = p.t.Make("Hand");
        auto* body = hand->Add<Rigidbody2D>();
        body->GravityScale = 0.0f;
        auto* trigger = hand->Add<BoxCollider2D>();
        trigger->IsTrigger = true;
        trigger->Size = Vec2(2.0f);
        Object* grab = p.t.Make("GrabPoint", hand);
        grab->SetLocalPosition(Vec3(0.5f, 1.0f, 0.0f));
        // The offset and the turn are both non-zero, so a prop that merely kept or cleared its
        // local placement would fail the checks.
        grab->SetLocalEulerAngles(Vec3(0.0f, 0.0f, 30.0f));
        auto* g = hand->Add<ObjectGrabber>();
        g->GrabPosition = Ref<Object>(grab);
        g->_useHingeJoint = hinge;
        return g;
    }
    // A prop far away, moved into the hand in the next step.
    Object* Prop(const std::string& name, const std::string& tag, bool withBody, float mass = 1.0f) {
        Object* o = p.t.Make(name);
        o->SetTag(tag);
        o->SetPosition(Vec3(20.0f, 0.0f, 0.0f));
        o->Add<BoxCollider2D>()->Size = Vec2(0.5f);
        // A prop without a body lets a test see what the hinge grabber adds by itself.
        if (withBody) {
            auto* body = o->Add<Rigidbody2D>();
            body->GravityScale = 0.0f;
            body->Mass = mass;
        }
        return o;
    }
    void Enter(Object* prop) {
        // The trigger reaches one unit to each side of the hand, so this point is inside it. With
        // physics steps of 0.02 s, 0.05 s hold at least two.
        prop->SetPosition(Vec3(0.2f, 0.2f, 0.0f));
        p.t.StepSeconds(0.05);
    }

    test::PointerWorld p;
};

TEST_F(ObjectGrabberTest, APlainGrabberReparentsEveryTaggedPropOntoTheGrabPoint) {
    ObjectGrabber* g = Grabber(false);
    // Props without bodies of their own, so they do not push each other apart at the grab point.
    Object* stranger = Prop("Stranger", "Untagged", false);
    Object* cup = Prop("Cup", "Grabbable", false);
    Object* spoon = Prop("Spoon", "Grabbable", false);
    p.t.Step();
    Enter(stranger);
    EXPECT_EQ(stranger->Parent(), nullptr);
    Enter(cup);
    Enter(spoon);
    for (Object* prop : {cup, spoon}) {
        SCOPED_TRACE(prop->Name());
        // The parent is the hand itself. The grab point supplies just the local position and
        // angle.
        EXPECT_EQ(prop->Parent(), &g->GetObject());
        EXPECT_NEAR(prop->LocalPosition().x, 0.5f, 1e-4f);
        EXPECT_NEAR(prop->LocalPosition().y, 1.0f, 1e-4f);
        EXPECT_NEAR(prop->LocalEulerAngles().z, 30.0f, 1e-3f);
        EXPECT_TRUE(prop->Get<HingeJoint2D>() == nullptr);
    }
    // A plain grabber does not set HasGrabbed, which is why the spoon could follow the cup.
    EXPECT_FALSE(g->HasGrabbed);
}

TEST_F(ObjectGrabberTest, AHingeGrabberHangsOnePropOnAHingeToItsBody) {
    ObjectGrabber* g = Grabber(true);
    g->AnchorPosition = Vec2(0.1f, -0.2f);
    g->_limitAngles = Vec2(-30.0f, 45.0f);
    Object* cup = Prop("Cup", "Grabbable", false);
    Object* spoon = Prop("Spoon", "Grabbable", true);
    p.t.Step();
    Enter(cup);
    auto* hinge = cup->Get<HingeJoint2D>();
    ASSERT_NE(hinge, nullptr);
    ASSERT_NE(cup->Get<Rigidbody2D>(), nullptr);
    // The cup had no body, so the grabber gave it one with a mass of 0.1.
    EXPECT_FLOAT_EQ(cup->Get<Rigidbody2D>()->Mass, 0.1f);
    EXPECT_EQ(hinge->GetConnectedBody(), g->Get<Rigidbody2D>());
    EXPECT_FALSE(hinge->AutoConfigureConnectedAnchor);
    // The joint's end on the hand is the grab point's local position, while its end on the prop is
    // AnchorPosition.
    EXPECT_EQ(hinge->ConnectedAnchor, Vec2(0.5f, 1.0f));
    EXPECT_EQ(hinge->Anchor, Vec2(0.1f, -0.2f));
    EXPECT_EQ(hinge->LowerAngle, -30.0f);
    EXPECT_EQ(hinge->UpperAngle, 45.0f);
    // The two angles are copied to the hinge, but setting them does not switch the limits on.
    EXPECT_FALSE(hinge->UseLimits);
    EXPECT_EQ(cup->Parent(), nullptr); // SetAsParent is off
    EXPECT_TRUE(g->HasGrabbed);
    EXPECT_EQ(g->GrabbedObject(), cup);
    Enter(spoon); // one prop per hinge grabber
    EXPECT_EQ(spoon->Get<HingeJoint2D>(), nullptr);

    g->RemoveGrab();
    p.t.Step();
    EXPECT_EQ(cup->Get<HingeJoint2D>(), nullptr);
    EXPECT_EQ(g->GrabbedObject(), nullptr);
    // HasGrabbed stays true after the release, so it does not tell whether something is held now.
    // GrabbedObject does.
    EXPECT_TRUE(g->HasGrabbed);
}

TEST_F(ObjectGrabberTest, AHingeGrabKeepsTheMassOfAPropWithABodyAndCanAlsoReparent) {
    ObjectGrabber* g = Grabber(true);
    g->SetAsParent = true;
    Object* cup = Prop("Cup", "Grabbable", true, 2.0f);
    p.t.Step();
    Enter(cup);
    ASSERT_NE(cup->Get<HingeJoint2D>(), nullptr);
    EXPECT_FLOAT_EQ(cup->Get<Rigidbody2D>()->Mass, 2.0f);
    // The prop's own body is reused: no second one is added and its mass of 2 is left alone.
    EXPECT_EQ(cup->GetAll<Rigidbody2D>().size(), 1u);
    EXPECT_EQ(cup->Parent(), &g->GetObject());
}

TEST_F(ObjectGrabberTest, RemoveGrabIndexRemovesOneHingeAndReportsABadIndex) {
    ObjectGrabber* g = Grabber(true);
    Object* cup = Prop("Cup", "Grabbable", true);
    p.t.Step();
    Enter(cup);
    // Added after the grab, this joint comes second, so index 0 is the grabber's hinge and index 1
    // the prop's own.
    cup->Add<HingeJoint2D>(); // a joint of the prop's own
    g->RemoveGrabIndex(5);
    EXPECT_TRUE(
        p.t.Log.Has(LogLevel::Error, "ObjectGrabber on 'Hand': no hinge joint with index 5 on 'Cup'"));
    // A bad index is logged and changes nothing: the cup is still held.
    EXPECT_EQ(g->GrabbedObject(), cup);
    // The pointer is taken before the removal, since the joint moves from index 1 to index 0
    // afterwards.
    HingeJoint2D* own = cup->GetAll<HingeJoint2D>()[1];
    g->RemoveGrabIndex(0);
    p.t.Step();
    ASSERT_EQ(cup->GetAll<HingeJoint2D>().size(), 1u);
    EXPECT_EQ(cup->GetAll<HingeJoint2D>()[0], own);
    EXPECT_EQ(g->GrabbedObject(), nullptr);
}

// A basket with a trigger box and an apple that starts ten units away. The counter machine reacts
// to OptionSelect1, a name the component sends without being given it here.
class OnDragReleaseCollisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Object* target = p.t.Make("Basket");
        auto* trigger = target->Add<BoxCollider2D>();
        trigger->IsTrigger = true;
        trigger->Size = Vec2(2.0f);
        story = p.MakeCounter("Story", "OptionSelect1");
        drop = target->Add<OnDragReleaseCollision>();
        drop->_externalStateMachine = Ref<StateMachine>(story);
        prop = p.t.Make("Apple");
        prop->SetPosition(Vec3(10.0f, 0.0f, 0.0f));
        prop->Add<BoxCollider2D>()->Size = Vec2(0.5f);
        prop->Add<Rigidbody2D>()->GravityScale = 0.0f;
        p.t.Step();
    }
    void MoveProp(Vec2 to) {
        prop->SetPosition(Vec3(to, 0.0f));
        p.t.StepSeconds(0.05);
    }

    test::PointerWorld p;
    StateMachine* story = nullptr;
    OnDragReleaseCollision* drop = nullptr;
    Object* prop = nullptr;
};

TEST_F(OnDragReleaseCollisionTest, AReleaseWithAGrabbablePropInsideSendsOptionSelect1Once) {
    prop->SetTag("Grabbable");
    // The release is far from the basket: what counts is whether the prop is inside, not where the
    // pointer is. An empty release does not use the component up.
    p.Tap(Vec2(20.0f, 20.0f)); // nothing inside yet
    EXPECT_EQ(story->CurrentState(), "S0");
    EXPECT_TRUE(drop->IsEnabled());
    MoveProp(Vec2(0.0f));
    EXPECT_TRUE(drop->IsDraggableCollided());
    p.Tap(Vec2(20.0f, 20.0f));
    EXPECT_EQ(story->CurrentState(), "S1");
    // The component disables itself after sending, which is what keeps the next release from
    // sending again.
    EXPECT_FALSE(drop->IsEnabled());
    p.Tap(Vec2(20.0f, 20.0f));
    EXPECT_EQ(story->CurrentState(), "S1");
}

TEST_F(OnDragReleaseCollisionTest, APropThatLeftOrIsNotGrabbableSendsNothing) {
    MoveProp(Vec2(0.0f)); // untagged
    p.Tap(Vec2(20.0f, 20.0f));
    EXPECT_EQ(story->CurrentState(), "S0");
    prop->SetTag("Grabbable");
    // The prop goes out and back in so that it enters the trigger once with the tag in place.
    MoveProp(Vec2(10.0f, 0.0f));
    MoveProp(Vec2(0.0f));
    EXPECT_TRUE(drop->IsDraggableCollided());
    MoveProp(Vec2(10.0f, 0.0f));
    EXPECT_FALSE(drop->IsDraggableCollided());
    p.Tap(Vec2(20.0f, 20.0f));
    EXPECT_EQ(story->CurrentState(), "S0");
    // A release that sent nothing leaves the component enabled, ready for a later drop.
    EXPECT_TRUE(drop->IsEnabled());
}

// The main camera has to exist because the trail's world position is worked out from the pointer's
// screen position.
class SwipeTrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        p.MakeCamera("Main")->IsMain = true;
        Object* o = p.t.Make("Swipes");
        trail = o->Add<SwipeTrail>();
        trail->TrailTemplate = p.MakeTemplate("fx/Trail.json", R"({"name": "Trail"})");
        p.t.Step();
    }

    test::PointerWorld p;
    SwipeTrail* trail = nullptr;
};

TEST_F(SwipeTrailTest, ATapLeavesNoTrailAndASwipeLeavesItsTrailWhereItEnded) {
    p.Down(test::PointerWorld::Px({-2.0f, 0.0f}));
    p.t.Step();
    // A Ref is kept to the first trail, because the later tap starts another one and the test must
    // still know which of them survived.
    Ref<Object> first(trail->CurrentTrail());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Parent(), &trail->GetObject());
    EXPECT_NEAR(first->Position().x, -2.0f, 1e-3f);
    EXPECT_NEAR(first->Position().z, 0.0f, 1e-3f); // on the plane through the component
    for (int i = 1; i <= 4; ++i) {
        // The pointer visits x = -1, 0, 1 and 2 in four frames, so the movement is spread over
        // steps as in a real swipe.
        p.Move(test::PointerWorld::Px({-2.0f + static_cast<float>(i), 0.5f}));
        p.t.Step();
    }
    p.Up(test::PointerWorld::Px({2.0f, 0.5f}));
    p.t.Step(2);
    ASSERT_EQ(p.CountNamed("Trail"), 1);
    // The finished trail stays at the release point and does not return to where the swipe began.
    EXPECT_NEAR(first->Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(first->Position().y, 0.5f, 1e-3f);

    p.Tap(test::PointerWorld::Px({1.0f, 1.0f}));
    p.t.Step();
    EXPECT_EQ(p.CountNamed("Trail"), 1); // the tap's trail is gone, the swipe's stays
    EXPECT_TRUE(first);
}

} // namespace
} // namespace pw::game
