/*
 * Plays the touch, wiping and dressing games frame by frame and checks the bodies, events and
 * state machines they change. Except in the trigger test, a fixture (MakeCarried, Tears or
 * Wardrobe) fills a PointerWorld and runs one step before the test acts. Input comes from touches,
 * from a cursor service, or from moving objects and connecting a spring by hand, and it takes
 * effect in the steps that follow. MakeCounter's machine stands in S0 until the named event
 * reaches it, so S1 means the game reported its end.
 */
#include "game/pointer/PointerWorld.h"

#include "game/minigames/scenegames/ClothesObject.h"
#include "game/minigames/scenegames/TearsController.h"
#include "game/minigames/scenegames/TouchDragController.h"
#include "game/minigames/scenegames/TriggerEventHandler.h"
#include "game/pointer/RagdollDragger.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pw::game {
namespace {

// A one-unit body under the main camera, carried by a TouchDragController.
struct Carried {
    // Neither pointer owns anything: both components sit on an object of the PointerWorld given to
    // MakeCarried, so a Carried is of no use once that world is gone.
    Rigidbody2D* Body;
    TouchDragController* Drag;
};
// The body stays at the origin, so its box spans -0.5 to 0.5 on both axes: a press at (0.2, 0.1)
// lands on it and one at (3, 0) misses. Callers unpack the result by position, body first.
Carried MakeCarried(test::PointerWorld& p) {
    p.MakeCamera("Main")->IsMain = true;
    Object* o = p.t.Make("Body");
    auto* body = o->Add<Rigidbody2D>();
    o->Add<BoxCollider2D>()->Size = Vec2(1.0f, 1.0f);
    auto* drag = o->Add<TouchDragController>();
    p.t.Step();
    return {body, drag};
}

// The finger goes down at (0.2, 0.1) and after 40 moves of (0.05, 0.025) is at (2.2, 1.1). A body
// that keeps its offset therefore ends at (2, 1), while one that snapped its centre to the finger
// would miss the 0.05 tolerance.
TEST(TouchDragController, AFingerOnTheBodyCarriesItAndLettingGoDropsIt) {
    test::PointerWorld p;
    auto [body, drag] = MakeCarried(p);

    p.Down(test::PointerWorld::Px(Vec2(0.2f, 0.1f)));
    p.t.Step();
    EXPECT_TRUE(drag->MoveAllowed());
    EXPECT_FLOAT_EQ(body->GravityScale, 0.0f);
    EXPECT_TRUE(body->FreezeRotation);
    // Slow enough that the body, which follows a physics step behind, stays under the finger.
    for (int i = 1; i <= 40; ++i) {
        p.Move(test::PointerWorld::Px(
            Vec2(0.2f + 0.05f * static_cast<float>(i), 0.1f + 0.025f * static_cast<float>(i))));
        p.t.Step();
    }
    // No more moves come in these steps, so the body can close the last bit of its lag before it
    // is measured.
    p.t.Step(2);
    // It keeps its offset to the finger.
    EXPECT_NEAR(body->Position().x, 2.0f, 0.05f);
    EXPECT_NEAR(body->Position().y, 1.0f, 0.05f);
    p.Up(test::PointerWorld::Px(Vec2(2.2f, 1.1f)));
    p.t.Step();
    EXPECT_FALSE(drag->MoveAllowed());
    EXPECT_FLOAT_EQ(body->GravityScale, 1.0f);
    EXPECT_FALSE(body->FreezeRotation);
    // Falling one unit from rest in half a second takes a gravity above 8 units per second squared
    // (0.5 * 8 * 0.25 = 1), so this check depends on the world's default gravity.
    p.t.StepSeconds(0.5);
    EXPECT_LT(body->Position().y, 0.0f);
}

// Stands in for the keyboard's and gamepad's cursor: moves and presses the pointer at the input
// moment, after Input has sampled the frame (no touch is made).
class TestCursor : public Service {
public:
    // Where the keyboard's cursor runs: after Input.
    static constexpr int ServicePriority = 10;

    explicit TestCursor(World& world) : _world(world) {}
    enum class Act { None, Press, Move, Release };
    // A test sets Next and At before a step, and OnInput uses them once during that step.
    Act Next = Act::None;
    Vec2 At{0.0f};
    // The pointer is moved to At before a press or release, so both happen where the pointer
    // already is. Move has no branch of its own because that shared first call is all it needs.
    void OnInput() override {
        Input& input = _world.Get<Input>();
        if (Next != Act::None) {
            input.MovePointer(At);
        }
        if (Next == Act::Press) {
            input.PressPointer(At);
        } else if (Next == Act::Release) {
            input.ReleasePointer(At);
        }
        // Without this reset the last action would be repeated on every later step, for example a
        // press on each frame of a StepSeconds call.
        Next = Act::None;
    }

private:
    World& _world;
};

TEST(TouchDragController, ThePointersPressCarriesItWithoutATouch) {
    test::PointerWorld p;
    auto& cursor = p.W().Get<TestCursor>();
    auto [body, drag] = MakeCarried(p);
    // One call is one frame: it queues a single action at a world point, converted to pixels, and
    // steps the world so that OnInput consumes it.
    auto act = [&](TestCursor::Act what, Vec2 world) {
        cursor.Next = what;
        cursor.At = test::PointerWorld::Px(world);
        p.t.Step();
    };

    act(TestCursor::Act::Press, Vec2(0.2f, 0.1f));
    // This must hold for the test to mean anything: with a touch present, the carrying below could
    // come from the touch path instead of the pointer.
    ASSERT_EQ(p.W().Get<Input>().TouchCount(), 0);
    EXPECT_TRUE(drag->MoveAllowed());
    EXPECT_FLOAT_EQ(body->GravityScale, 0.0f);
    for (int i = 1; i <= 40; ++i) {
        act(TestCursor::Act::Move,
            Vec2(0.2f + 0.05f * static_cast<float>(i), 0.1f + 0.025f * static_cast<float>(i)));
    }
    p.t.Step(2);
    EXPECT_NEAR(body->Position().x, 2.0f, 0.05f);
    EXPECT_NEAR(body->Position().y, 1.0f, 0.05f);
    act(TestCursor::Act::Release, Vec2(2.2f, 1.1f));
    EXPECT_FALSE(drag->MoveAllowed());
    EXPECT_FLOAT_EQ(body->GravityScale, 1.0f);
    p.t.StepSeconds(0.5);
    EXPECT_LT(body->Position().y, 0.0f);
}

// The press lands at x = 3, well right of the box edge at 0.5, and the finger then slides over the
// body's centre and away. The body must be picked up by the press itself, not by a finger that
// passes over it later.
TEST(TouchDragController, ATouchBesideTheBodyLeavesItAlone) {
    test::PointerWorld p;
    // With gravity off, any movement must come from the drag, which allows the tight tolerance. It
    // has to be set before MakeCarried, which already runs a step.
    p.W().Get<Physics2D>().SetGravity(Vec2(0.0f));
    auto [body, drag] = MakeCarried(p);
    p.Down(test::PointerWorld::Px(Vec2(3.0f, 0.0f)));
    p.t.Step();
    p.Move(test::PointerWorld::Px(Vec2(0.0f, 0.0f)));
    p.t.Step();
    p.Move(test::PointerWorld::Px(Vec2(1.0f, 2.0f)));
    p.t.Step(3);
    EXPECT_FALSE(drag->MoveAllowed());
    EXPECT_NEAR(body->Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(body->Position().y, 0.0f, 1e-4f);
}

// A hand on a hinge, its wiping part with the TearsController, the camera's ragdoll dragger and
// six tears (triggers tagged "Obstacle").
struct Tears {
    explicit Tears(test::PointerWorld& p) {
        p.W().Get<Physics2D>().SetGravity(Vec2(0.0f));
        machine = p.MakeCounter("Scene", "EndGameExternal");
        Camera* camera = p.MakeCamera("Camera");
        draggerObject = p.t.Make("Dragger", &camera->GetObject());
        draggerObject->Add<Rigidbody2D>()->BodyType = RigidbodyType::Kinematic;
        spring = draggerObject->Add<SpringJoint2D>();
        // The spring has no connected body yet, so it must be off before the first step.
        spring->SetEnabled(false);
        draggerObject->SetActive(false);
        camera->GetObject().Add<RagdollDragger>()->dragger = Ref<Object>(draggerObject);

        hand = p.t.Make("Hand");
        handBody = hand->Add<Rigidbody2D>();
        hinge = hand->Add<HingeJoint2D>();
        // The hinge and the dragger object start switched off, so a test can see
        // EnableDragSequence turn them on.
        hinge->SetEnabled(false);
        Object* wiper = p.t.Make("Wiper", hand);
        auto* box = wiper->Add<BoxCollider2D>();
        box->IsTrigger = true;
        tears = wiper->Add<TearsController>();
        tears->HandObject = Ref<Object>(hand);
        tears->SpringJointObject = Ref<Object>(draggerObject);
        tears->DraggerObject = Ref<Object>(draggerObject);
        tears->DragCamera = Ref<Object>(&camera->GetObject());
        tears->_externalStateMachine = Ref<StateMachine>(machine);
        // The listeners capture this, so a Tears must not be copied or moved, and it has to stay
        // alive for as long as the world is stepped.
        tears->OnEnableDrag.AddListener([this](const std::vector<Value>&) { ++enabled; });
        tears->OnTearHit.AddListener([this](const std::vector<Value>&) { ++wiped; });
        tears->OnEndDrag.AddListener([this](const std::vector<Value>&) { ++ended; });
        for (int i = 0; i < 6; ++i) {
            Object* tear = p.t.Make("Tear" + std::to_string(i));
            tear->SetTag("Obstacle");
            // The tears wait at x = 5, 7, 9 and so on up to 15, away from the hand at the origin,
            // so none is wiped before Wipe moves it.
            tear->SetPosition(Vec3(5.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f));
            auto* c = tear->Add<CircleCollider2D>();
            c->IsTrigger = true;
            drops.push_back(c);
        }
        p.t.Step();
    }
    // A tear rolls onto the wiping part.
    void Wipe(test::PointerWorld& p, int i) {
        // The wiper is a child of the hand with no offset, so the hand's position is also the
        // wiper's. The index is not checked and must be 0 to 5.
        drops[static_cast<std::size_t>(i)]->GetObject().SetPosition(hand->Position());
        p.t.Step(2);
    }
    StateMachine* machine = nullptr;
    Object* draggerObject = nullptr;
    SpringJoint2D* spring = nullptr;
    Object* hand = nullptr;
    Rigidbody2D* handBody = nullptr;
    HingeJoint2D* hinge = nullptr;
    TearsController* tears = nullptr;
    std::vector<CircleCollider2D*> drops;
    int enabled = 0;
    int wiped = 0;
    int ended = 0;
};

TEST(TearsController, TheDragSequenceSwitchesTheHandAndTheDraggerOn) {
    test::PointerWorld p;
    Tears t(p);
    t.tears->EnableDragSequence();
    EXPECT_EQ(t.enabled, 1);
    EXPECT_TRUE(t.hinge->IsEnabled());
    EXPECT_TRUE(t.draggerObject->ActiveSelf());
    // An empty spring stays off (the physics cannot solve it); one that holds the hand is on.
    EXPECT_FALSE(t.spring->IsEnabled());
    t.spring->SetConnectedBody(t.handBody);
    // The sequence is started a second time because the choice about the spring is made during the
    // call: connecting a body afterwards does not switch the spring on.
    t.tears->EnableDragSequence();
    EXPECT_TRUE(t.spring->IsEnabled());
    p.t.Step(3);
    EXPECT_FALSE(std::isnan(t.handBody->Velocity().x));
}

TEST(TearsController, TheFourthWipedTearEndsTheDragAfterTheHandComesDown) {
    test::PointerWorld p;
    Tears t(p);
    t.tears->EnableDragSequence();
    t.spring->SetConnectedBody(t.handBody);
    // The sequence above ran while the spring was still empty and left it off, so it is switched
    // on by hand; otherwise the check that the ending turns it off would prove nothing.
    t.spring->SetEnabled(true);
    for (int i = 0; i < 3; ++i) {
        t.Wipe(p, i);
        EXPECT_FALSE(t.drops[static_cast<std::size_t>(i)]->GetObject().ActiveSelf());
    }
    EXPECT_EQ(t.wiped, 3);
    // This wait is longer than the delay before the ending, so it shows that three tears do not
    // start it.
    p.t.StepSeconds(1.0);
    EXPECT_EQ(t.ended, 0);
    t.Wipe(p, 3);
    EXPECT_EQ(t.tears->Counter(), 4);
    // The ending must come more than 0.4 s and at most about 0.6 s after the fourth tear, plus the
    // two steps that Wipe runs itself.
    p.t.StepSeconds(0.4);
    EXPECT_EQ(t.machine->CurrentState(), "S0");
    p.t.StepSeconds(0.2);
    EXPECT_EQ(t.ended, 1);
    EXPECT_EQ(t.machine->CurrentState(), "S1");
    EXPECT_FALSE(t.hinge->IsEnabled());
    EXPECT_FALSE(t.spring->IsEnabled());
    EXPECT_FALSE(t.draggerObject->ActiveSelf());
    // The comparison is exact, so the hand has to be stopped outright; merely slowing down would
    // fail.
    EXPECT_EQ(t.handBody->Velocity(), Vec2(0.0f));
}

// Two garments (kinematic, on the drag layer), the dragger's spring, and a drop zone trigger.
struct Wardrobe {
    explicit Wardrobe(test::PointerWorld& p) {
        p.W().Get<Physics2D>().SetGravity(Vec2(0.0f));
        machine = p.MakeCounter("Scene", "Dressed");
        Object* draggerObject = p.t.Make("Dragger");
        draggerObject->Add<Rigidbody2D>()->BodyType = RigidbodyType::Kinematic;
        spring = draggerObject->Add<SpringJoint2D>();
        spring->SetEnabled(false);
        zone = p.t.Make("DropZone");
        zone->SetPosition(Vec3(4.0f, 0.0f, 0.0f));
        zoneBox = zone->Add<BoxCollider2D>();
        zoneBox->IsTrigger = true;
        // Centred on (4, 0), the zone covers x from 3 to 5 and y from -1 to 1.
        zoneBox->Size = Vec2(2.0f, 2.0f);
        for (int i = 0; i < 2; ++i) {
            Object* o = p.t.Make("Garment" + std::to_string(i));
            // The garments start at (-3, -2) and (-3, 1), both far left of the zone. The dropped
            // garment must return to exactly such a place.
            o->SetPosition(Vec3(-3.0f, -2.0f + 3.0f * static_cast<float>(i), 0.0f));
            o->Add<SpriteRenderer>()->SortingOrder = 3;
            auto* body = o->Add<Rigidbody2D>();
            body->BodyType = RigidbodyType::Kinematic;
            body->GravityScale = 0.0f;
            bodies.push_back(body);
            boxes.push_back(o->Add<BoxCollider2D>());
            auto* garment = o->Add<ClothesObject>();
            // Both garments share one machine and one spring, so each has to tell from the
            // spring's connected body whether it is the one being held.
            garment->ExternalStateMachine = Ref<StateMachine>(machine);
            garment->ExternalEventName = "Dressed";
            garment->RagdollDragger = Ref<SpringJoint2D>(spring);
            garments.push_back(garment);
        }
        p.t.Step();
    }
    StateMachine* machine = nullptr;
    SpringJoint2D* spring = nullptr;
    Object* zone = nullptr;
    BoxCollider2D* zoneBox = nullptr;
    std::vector<Rigidbody2D*> bodies;
    std::vector<BoxCollider2D*> boxes;
    std::vector<ClothesObject*> garments;

    // As the ragdoll dragger does: the spring is on only while it holds a body.
    void Hold(Rigidbody2D* body) {
        // The body is set before the switch, so the spring is never enabled while empty. Passing
        // null lets go, and both changes are made before the next step runs.
        spring->SetConnectedBody(body);
        spring->SetEnabled(body != nullptr);
    }
};

TEST(ClothesObject, AGrabbedGarmentComesToTheFrontAndTheOthersCannotBeGrabbed) {
    test::PointerWorld p;
    Wardrobe w(p);
    w.Hold(w.bodies[0]);
    p.t.Step();
    EXPECT_EQ(w.garments[0]->GetObject().Get<SpriteRenderer>()->SortingOrder, 100);
    EXPECT_FALSE(w.bodies[0]->IsKinematic());
    EXPECT_FLOAT_EQ(w.bodies[0]->GravityScale, 1.0f);
    EXPECT_TRUE(w.boxes[0]->IsEnabled());
    EXPECT_FALSE(w.boxes[1]->IsEnabled());
}

TEST(ClothesObject, DroppedOutsideTheZoneItGoesBackToItsPlace) {
    test::PointerWorld p;
    Wardrobe w(p);
    w.Hold(w.bodies[0]);
    p.t.Step();
    // The garment is placed by hand, since no pointer drags it here. (0, 2) is away from its start
    // and outside the zone, so only a real return can pass.
    w.garments[0]->GetObject().SetPosition(Vec3(0.0f, 2.0f, 0.0f));
    p.t.Step();
    w.Hold(nullptr);
    p.t.Step(3);
    EXPECT_TRUE(w.bodies[0]->IsKinematic());
    EXPECT_NEAR(w.bodies[0]->Position().x, -3.0f, 1e-3f);
    EXPECT_NEAR(w.bodies[0]->Position().y, -2.0f, 1e-3f);
    EXPECT_EQ(w.garments[0]->GetObject().Get<SpriteRenderer>()->SortingOrder, 3);
    EXPECT_TRUE(w.boxes[0]->IsEnabled());
    EXPECT_TRUE(w.boxes[1]->IsEnabled());
    EXPECT_EQ(w.machine->CurrentState(), "S0");
}

TEST(ClothesObject, DroppedOnTheZoneItIsPutOn) {
    test::PointerWorld p;
    Wardrobe w(p);
    w.Hold(w.bodies[1]);
    p.t.Step();
    w.garments[1]->GetObject().SetPosition(w.zone->Position());
    // The overlap has to be noticed while the garment is still held, because InDropZone must
    // already be set when the spring lets go.
    p.t.Step(2);
    EXPECT_TRUE(w.garments[1]->InDropZone);
    w.Hold(nullptr);
    p.t.Step();
    EXPECT_EQ(w.machine->CurrentState(), "S1");
    EXPECT_FALSE(w.garments[1]->GetObject().ActiveSelf());
    // The garment that was put on is now inactive, yet the other one must become grabbable again.
    EXPECT_TRUE(w.boxes[0]->IsEnabled());
}

TEST(TriggerEventHandler, OnlyTheTaggedColliderRaisesTheEvent) {
    struct Case {
        const char* tag;
        const char* triggerTag;
        int raised;
    };
    // The third case shows that the tag compared is the handler's own setting and not a fixed
    // "Player".
    const Case cases[] = {{"Player", "Player", 1}, {"Obstacle", "Player", 0}, {"Obstacle", "Obstacle", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        test::PointerWorld p;
        p.W().Get<Physics2D>().SetGravity(Vec2(0.0f));
        Object* zone = p.t.Make("Zone");
        zone->Add<BoxCollider2D>()->IsTrigger = true;
        auto* handler = zone->Add<TriggerEventHandler>();
        handler->_triggerTag = c.triggerTag;
        int raised = 0;
        handler->TriggerEnterEvent.AddListener([&](const std::vector<Value>&) { ++raised; });
        Object* visitor = p.t.Make("Visitor");
        visitor->SetTag(c.tag);
        // The visitor spends its first step at x = 5, outside the zone, so the later move to the
        // origin is a genuine entry.
        visitor->SetPosition(Vec3(5.0f, 0.0f, 0.0f));
        visitor->Add<Rigidbody2D>();
        visitor->Add<BoxCollider2D>();
        p.t.Step();
        visitor->SetPosition(Vec3(0.0f));
        p.t.Step(2);
        EXPECT_EQ(raised, c.raised);
    }
}

} // namespace
} // namespace pw::game
