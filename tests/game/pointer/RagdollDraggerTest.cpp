/*
 * Plays pointer presses, moves and releases into a RagdollRig frame by frame and checks how the
 * dragger grabs, pulls and lets go of a limb. Input given with Down, Move or Up takes effect in
 * the next frame, so a step stands between an action and its check. A grab connects the dragger's
 * spring to the pressed limb; a release disconnects it and can block new grabs for a while.
 * Further tests cover what gets in the way, such as the screen's edge or an open menu, and what a
 * drag sets off on the limb.
 */
#include "RagdollRig.h"

#include "game/pointer/CursorManager.h"
#include "game/pointer/DragCursorAnimation.h"
#include "game/pointer/DraggableShaker.h"
#include "platform/uikit/GameEvents.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace pw::game {
namespace {

using test::PointerWorld;

TEST(RagdollDragger, FirstUseHidesTheDraggerAndTakesItsSpringAndDepth) {
    test::RagdollRig r;
    // The rig's constructor has already run one frame, so the sprite is hidden by now. The rig
    // does not hand over the spring: the dragger takes it from the object it was given.
    EXPECT_FALSE(r.sprite->IsEnabled());
    EXPECT_EQ(r.dragger->Spring(), r.spring);
    test::RagdollRig debug;
    debug.dragger->EnableDebug = true;
    debug.sprite->SetEnabled(true);
    // Not initialised yet: only the first frame that runs does it, and EnableDebug keeps the sprite.
    EXPECT_TRUE(debug.sprite->IsEnabled());
}

TEST(RagdollDragger, AGrabbedLimbSwingsAfterThePointerAndKeepsItsVelocityWhenLetGo) {
    test::RagdollRig r;
    // Half a unit above the torso's centre, still inside its box, which reaches from -1 to 1.
    r.p.Down(PointerWorld::Px(Vec2(0.0f, 0.5f)));
    r.p.t.Step();
    ASSERT_TRUE(r.dragger->IsDragging);
    EXPECT_EQ(r.spring->GetConnectedBody(), r.torso);
    EXPECT_NEAR(r.spring->ConnectedAnchor.y, 0.5f, 1e-3f); // the pressed point, in the torso's space
    // The raised drag goes to both bodies in AffectedRigidbodies, not just to the held one.
    EXPECT_EQ(r.torso->Drag, 8.0f);
    EXPECT_EQ(r.head->AngularDrag, 8.0f);

    // Swing to the right over a third of a second.
    for (int i = 1; i <= 20; ++i) {
        r.p.Move(PointerWorld::Px(Vec2(0.2f * static_cast<float>(i), 0.5f)));
        r.p.t.Step();
    }
    EXPECT_NEAR(r.draggerObject->Position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(r.draggerObject->Position().z, 0.0f, 1e-3f); // at the dragger's own depth
    // Read before the release, as the measure for the free flight below.
    Vec2 thrown = r.torso->Velocity();
    EXPECT_GT(thrown.x, 3.0f);
    EXPECT_GT(r.TorsoAt().x, 1.0f);

    r.p.Up(PointerWorld::Px(Vec2(4.0f, 0.5f)));
    r.p.t.Step();
    EXPECT_FALSE(r.dragger->IsDragging);
    EXPECT_EQ(r.spring->GetConnectedBody(), nullptr);
    // The drag of 8 has to go with the release, or it would brake the thrown body.
    EXPECT_EQ(r.torso->Drag, 0.0f);
    EXPECT_EQ(r.head->AngularDrag, 0.05f);
    r.p.t.StepSeconds(0.2);
    // Free flight: nothing slows the body down any more.
    EXPECT_GT(r.torso->Velocity().x, 0.8f * thrown.x);
    EXPECT_GT(r.TorsoAt().x, 4.0f);
}

TEST(RagdollDragger, AHeldLimbIsPulledToWhereThePointerRests) {
    test::RagdollRig r;
    r.p.Down(PointerWorld::Px(Vec2(0.0f)));
    r.p.t.Step();
    r.p.Move(PointerWorld::Px(Vec2(3.0f, -2.0f)));
    // Three seconds let the damped spring settle. The press was on the torso's centre, so it is
    // the centre that ends up at the pointer.
    r.p.t.StepSeconds(3.0);
    EXPECT_NEAR(r.TorsoAt().x, 3.0f, 0.1f);
    EXPECT_NEAR(r.TorsoAt().y, -2.0f, 0.1f);
}

TEST(RagdollDragger, APressOnNothingOrOnAnotherLayerGrabsNothingButMovesTheDragger) {
    test::RagdollRig r;
    // The head keeps the draggable layer, but its lower edge is at y = 1.1, well above the press
    // at the origin.
    r.torso->GetObject().SetLayer(0);
    r.p.Down(PointerWorld::Px(Vec2(0.0f)));
    r.p.t.Step();
    EXPECT_FALSE(r.dragger->IsDragging);
    r.p.Move(PointerWorld::Px(Vec2(-3.0f, 1.0f)));
    r.p.t.Step();
    EXPECT_FALSE(r.dragger->IsDragging);
    EXPECT_NEAR(r.draggerObject->Position().x, -3.0f, 1e-3f);
}

TEST(RagdollDragger, AReleaseDelayBlocksGrabbingUntilItIsOver) {
    test::RagdollRig r;
    r.p.Down(PointerWorld::Px(Vec2(0.0f)));
    r.p.t.Step();
    ASSERT_TRUE(r.dragger->IsDragging);
    // The button stays down throughout. After 0.3 s of the 0.5 s the block still holds; after 0.6
    // s the limb is grabbed again without a new press.
    r.dragger->ReleaseRagdoll(0.5f); // still held
    r.p.t.StepSeconds(0.3);
    EXPECT_FALSE(r.dragger->IsDragging);
    EXPECT_FALSE(r.dragger->CanDrag());
    EXPECT_EQ(r.spring->GetConnectedBody(), nullptr);
    r.p.t.StepSeconds(0.3);
    EXPECT_TRUE(r.dragger->IsDragging);
}

TEST(RagdollDragger, AfterItsOwnReleaseTheNextFramesPressGrabsAgain) {
    test::RagdollRig r;
    Vec2 at = PointerWorld::Px(Vec2(0.0f));
    r.p.Down(at);
    r.p.t.Step();
    r.p.Up(at);
    r.p.t.Step();
    EXPECT_FALSE(r.dragger->IsDragging);
    // A release by the pointer leaves no lasting block, unlike a call of ReleaseRagdoll with a
    // delay.
    EXPECT_TRUE(r.dragger->CanDrag());
    r.p.Down(at);
    r.p.t.Step();
    EXPECT_TRUE(r.dragger->IsDragging);
}

TEST(RagdollDragger, AReleaseWhileDisabledKeepsGrabbingBlocked) {
    test::RagdollRig r;
    r.p.Down(PointerWorld::Px(Vec2(0.0f)));
    r.p.t.Step();
    r.dragger->ReleaseRagdoll(0.2f);
    // Disabling loses the pending end of the block. Then 0.6 s pass in all, three times the delay,
    // with the pointer still down, and grabbing stays off.
    r.dragger->SetEnabled(false);
    r.p.t.StepSeconds(0.3);
    r.dragger->SetEnabled(true);
    r.p.t.StepSeconds(0.3);
    EXPECT_FALSE(r.dragger->CanDrag());
    EXPECT_FALSE(r.dragger->IsDragging);
}

TEST(RagdollDragger, APressAtTheScreensEdgeNeitherGrabsNorMovesTheDragger) {
    struct Case {
        Vec2 Pixel;
        bool Grabs;
    };
    // On a screen of 1280 x 720 the outermost pixels do not count: for x, 1 and 1278 are inside
    // and 0 and 1279 are not; for y, 718 is inside and 0 and 719 are not.
    const Case cases[] = {{{0.0f, 300.0f}, false},   {{640.0f, 0.0f}, false},  {{1279.0f, 300.0f}, false},
                          {{640.0f, 719.0f}, false}, {{-5.0f, 300.0f}, false}, {{1.0f, 300.0f}, true},
                          {{1278.0f, 718.0f}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Pixel.x << ", " << c.Pixel.y);
        // A new rig for each row, so that no grab or dragger position carries over.
        test::RagdollRig r;
        // Put the torso under the pixel.
        Vec3 world = r.dragger->GetObject().Get<Camera>()->ScreenToWorld(Vec3(c.Pixel, 10.0f));
        r.ragdoll->SetPosition(Vec3(world.x, world.y, 0.0f));
        r.p.t.Step();
        Vec3 before = r.draggerObject->Position();
        EXPECT_EQ(r.dragger->MouseScreenCheck(), true); // the pointer still rests mid-screen
        r.p.Down(c.Pixel);
        r.p.t.Step();
        EXPECT_EQ(r.dragger->MouseScreenCheck(), c.Grabs);
        EXPECT_EQ(r.dragger->IsDragging, c.Grabs);
        // An edge press leaves the dragger exactly where it was; in the other rows it jumps to the
        // pointer.
        EXPECT_EQ(r.draggerObject->Position() != before, c.Grabs);
    }
}

TEST(RagdollDragger, ForTouchScreenFollowsTheFirstTouch) {
    test::RagdollRig r;
    r.dragger->forTouchScreen = true;
    r.p.W().Get<Physics2D>().Sync();
    r.p.Down(PointerWorld::Px(Vec2(0.0f)));
    r.p.t.Step();
    EXPECT_TRUE(r.dragger->IsDragging);
    r.p.Up(PointerWorld::Px(Vec2(0.0f)));
    // Two frames pass before this check, one more than after the releases in the mouse tests.
    r.p.t.Step(2);
    EXPECT_FALSE(r.dragger->IsDragging);
}

TEST(RagdollDragger, AnOpenMenuFreezesGrabbingAndLettingGo) {
    test::RagdollRig r;
    GameEvents& events = r.p.W().Get<GameEvents>();
    r.p.Down(PointerWorld::Px(Vec2(0.0f)));
    r.p.t.Step();
    events.Send("ShowMenu");
    // The event acts at once, with no step in between.
    EXPECT_TRUE(r.dragger->IsMenuOpen());
    r.p.Move(PointerWorld::Px(Vec2(2.0f, 0.0f)));
    r.p.t.Step();
    EXPECT_NEAR(r.draggerObject->Position().x, 0.0f, 1e-3f);
    r.p.Up(PointerWorld::Px(Vec2(2.0f, 0.0f)));
    r.p.t.Step();
    EXPECT_TRUE(r.dragger->IsDragging);
    events.Send("HideMenu");
    // The button went up while the menu was open, and that release is not lost: the first frame
    // after closing lets go.
    r.p.t.Step();
    EXPECT_FALSE(r.dragger->IsDragging);
}

TEST(RagdollDragger, GrabbingALimbWithAShakerShakesItAndEveryReleaseFlipsTheShaker) {
    test::RagdollRig r;
    auto* shaker = r.torso->GetObject().Add<DraggableShaker>();
    shaker->ApplyOnDrag = true;
    r.p.t.Step();
    Vec2 at = PointerWorld::Px(Vec2(0.0f));
    r.p.Down(at);
    r.p.t.Step();
    EXPECT_TRUE(shaker->IsShaking());
    // The flag goes to false with this grab, to true with the release, and to false again with the
    // later release of the head.
    EXPECT_FALSE(shaker->IsActive());
    r.p.Up(at);
    r.p.t.Step();
    EXPECT_TRUE(shaker->IsActive());
    // A release after grabbing a limb without a shaker still goes to the last shaker, which is
    // active again by now and so shakes.
    r.p.t.StepSeconds(1.0);
    // Asks for the head's present position, since the ragdoll may have drifted after the first
    // release.
    r.p.Down(PointerWorld::Px(r.head->Position()));
    r.p.t.Step();
    EXPECT_EQ(r.spring->GetConnectedBody(), r.head);
    r.p.Up(PointerWorld::Px(r.head->Position()));
    r.p.t.Step();
    EXPECT_FALSE(shaker->IsActive());
    EXPECT_TRUE(shaker->IsShaking());
}

TEST(StopDragRagdoll, TheDraggerGoingAwayEndsTheHeldLimbsDragLook) {
    test::RagdollRig r;
    Object* cursor = r.p.t.Make("Cursor");
    r.p.MakeCamera("EffectCamera", cursor);
    auto* manager = cursor->Add<CursorManager>();
    manager->EndDragTemplate = r.p.MakeTemplate("fx/End.json", R"({"name": "EndFx"})");
    auto* look = r.torso->GetObject().Add<DragCursorAnimation>();
    auto* stop = r.draggerObject->Get<StopDragRagdoll>();
    EXPECT_FALSE(stop->SpringJointIsNull());
    r.p.t.Step();
    r.p.Down(PointerWorld::Px(Vec2(0.0f)));
    r.p.t.Step();
    ASSERT_TRUE(look->IsDragging());
    r.draggerObject->SetActive(false);
    // No step comes before these checks: the drag look has to end within the SetActive call
    // itself.
    EXPECT_FALSE(look->IsDragging());
    EXPECT_FALSE(look->IsDragActive());
    EXPECT_EQ(r.p.CountNamed("EndFx"), 1);
}

} // namespace
} // namespace pw::game
