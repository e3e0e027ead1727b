/*
 * Checks which cursor effect a press, click or drag produces, and how clicks reach state machines.
 * The tests feed presses, moves and releases into a PointerWorld, step it frame by frame, then
 * count the spawned effects by object name or read the state of a counter machine. Most share a
 * fixture with one CursorManager; one clickable test runs without a manager to show what changes.
 * Effects and events appear during steps, so the number of steps between input and check is part
 * of each test.
 */
#include "PointerWorld.h"

#include "game/pointer/ButtonCursorAnimation.h"
#include "game/pointer/ClickableObject.h"
#include "game/pointer/CursorManager.h"
#include "game/pointer/DragCursorAnimation.h"
#include "game/pointer/IgnoreStateMachineMouseUp.h"
#include "game/pointer/IndicatorCursorAnimation.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/uikit/UIKitButton.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

// Holds one CursorManager whose templates each spawn an object with a different name, so that
// CountNamed can tell which kind of effect a press produced.
class CursorManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Object* root = p.t.Make("Cursor");
        p.MakeCamera("EffectCamera", root);
        source = root->Add<AudioSource>();
        // The source stays silent at creation, so a playing source in the sound test can be put
        // down to the click.
        source->PlayOnCreate = false;
        manager = root->Add<CursorManager>();
        manager->ClickTemplate = p.MakeTemplate("fx/Click.json", R"({"name": "ClickFx"})");
        manager->ButtonClickTemplate = p.MakeTemplate("fx/Button.json", R"({"name": "ButtonFx"})");
        manager->IndicatorClickTemplate = p.MakeTemplate("fx/Indicator.json", R"({"name": "IndicatorFx"})");
        manager->StartDragTemplate = p.MakeTemplate("fx/Start.json", R"({"name": "StartFx"})");
        manager->EndDragTemplate = p.MakeTemplate("fx/End.json", R"({"name": "EndFx"})");
        // The follow effect starts with its particles stopped, so the drag test sees them play
        // just when the drag code starts them.
        manager->DragTemplate = p.MakeTemplate(
            "fx/Follow.json",
            R"({"name": "FollowFx", "components": [{"type": "ParticleSystem", "PlayOnCreate": false}]})");
    }

    // A scene object with a 2 x 2 box at a world point.
    Object* Prop(const std::string& name, Vec2 at) {
        Object* o = p.t.Make(name);
        o->SetPosition(Vec3(at, 0.0f));
        o->Add<BoxCollider2D>()->Size = Vec2(2.0f);
        return o;
    }

    // A 200 x 100 element of a screen canvas laid over the whole 1280 x 720 screen, centred on
    // screen pixel (640 + x, 360 - y).
    Object* UiElement(const std::string& name, Vec2 canvasPoint) {
        // The canvas is made on first use and shared by later elements, so tests without UI have
        // none that could take their presses.
        if (canvas == nullptr) {
            canvas = p.t.Make("Canvas");
            canvas->Add<Canvas>()->ReferenceResolution = Vec2(1280.0f, 720.0f);
            canvas->Add<UIRect>();
        }
        Object* o = p.t.Make(name, canvas);
        auto* rect = o->Add<UIRect>();
        rect->SetSizeDelta(Vec2(200.0f, 100.0f));
        rect->SetAnchoredPosition(canvasPoint);
        o->Add<Image>();
        return o;
    }

    Object* Only(const std::string& name) { return p.W().FindObject(name, true); }

    test::PointerWorld p;
    CursorManager* manager = nullptr;
    AudioSource* source = nullptr;
    Object* canvas = nullptr;
};

TEST_F(CursorManagerTest, APressOnEmptySpaceShowsThePlainClickEffectOneFrameLater) {
    p.Down(test::PointerWorld::Px({2.0f, 1.0f}));
    p.t.Step();
    // The plain effect is held back for a frame. The button test finds its own effect after the
    // first step already, and no plain one follows it.
    EXPECT_EQ(p.CountNamed("ClickFx"), 0);
    p.t.Step();
    ASSERT_EQ(p.CountNamed("ClickFx"), 1);
    Vec3 at = Only("ClickFx")->Position();
    EXPECT_NEAR(at.x, 2.0f, 1e-3f);
    EXPECT_NEAR(at.y, 1.0f, 1e-3f);
    EXPECT_NEAR(at.z, -5.0f, 1e-3f); // 5 units in front of the effect camera
    p.t.Step(5);
    EXPECT_EQ(p.CountNamed("ClickFx"), 1); // one effect per press
}

TEST_F(CursorManagerTest, AButtonPressShowsOnlyTheButtonEffect) {
    Object* play = UiElement("Play", Vec2(0.0f));
    auto* button = play->Add<UIKitButton>();
    play->Add<ButtonCursorAnimation>();
    EXPECT_TRUE(button->PointerDownEnabled);
    p.t.Step();
    // The element covers pixels 540 to 740 across and 310 to 410 down, so this press hits it and
    // the later tap at (100, 600) misses it.
    p.Down(Vec2(640.0f, 360.0f));
    p.t.Step();
    EXPECT_EQ(p.CountNamed("ButtonFx"), 1);
    p.Up(Vec2(640.0f, 360.0f));
    // The extra steps outlast the one-frame delay of the plain effect, so a late one would be
    // counted below.
    p.t.Step(3);
    EXPECT_EQ(p.CountNamed("ButtonFx"), 1);
    EXPECT_EQ(p.CountNamed("ClickFx"), 0);
    // The claim is used up: the next press on empty space shows the plain effect again.
    p.Tap(Vec2(100.0f, 600.0f));
    EXPECT_EQ(p.CountNamed("ClickFx"), 1);
}

// The counter machine moves one state further for each Open event, so its state name shows how
// many releases got through: S1 after one, S2 after two.
TEST_F(CursorManagerTest, TheClickCooldownLetsOneOfTwoReleasesThrough) {
    manager->ClickDelay = 0.3f;
    Prop("Door", Vec2(0.0f));
    auto* clickable = Only("Door")->Add<ClickableObject>();
    StateMachine* story = p.MakeCounter("Story", "Open");
    clickable->ExternalStateMachine = Ref<StateMachine>(story);
    clickable->ExternalEventName = "Open";
    p.t.Step();
    Vec2 door = test::PointerWorld::Px(Vec2(0.0f));
    p.Down(door);
    p.t.Step();
    p.Up(door);
    p.t.Step(); // the first release
    EXPECT_EQ(story->CurrentState(), "S1");
    EXPECT_FALSE(manager->CanClick());
    p.t.Step(4);
    p.Down(door);
    p.t.Step();
    p.Up(door);
    // The second release is handled 4 + 1 + 1 = 6 frames after the first, which is 0.1 s at 60
    // frames per second and well inside the 0.3 s delay.
    p.t.Step(); // 0.1 s after the first one
    EXPECT_EQ(story->CurrentState(), "S1");
    p.t.StepSeconds(0.3);
    // About 0.4 s have now passed since the accepted release, so the cooldown is over.
    EXPECT_TRUE(manager->CanClick());
    p.Tap(door);
    EXPECT_EQ(story->CurrentState(), "S2");
}

TEST(ClickableObject, WithoutACursorManagerEveryReleaseFires) {
    test::PointerWorld p;
    Object* door = p.t.Make("Door");
    door->Add<BoxCollider2D>()->Size = Vec2(2.0f);
    auto* clickable = door->Add<ClickableObject>();
    StateMachine* story = p.MakeCounter("Story", "Open");
    clickable->ExternalStateMachine = Ref<StateMachine>(story);
    clickable->ExternalEventName = "Open";
    p.t.Step();
    p.Tap(test::PointerWorld::Px(Vec2(0.0f)));
    // The second tap follows at once. With no manager there is no cooldown to hold it back, so the
    // counter reaches S2.
    p.Tap(test::PointerWorld::Px(Vec2(0.0f)));
    EXPECT_EQ(story->CurrentState(), "S2");
}

TEST_F(CursorManagerTest, APressOnAUiElementThatIgnoresMouseUpVoidsTheNextReleaseOfEveryClickable) {
    UiElement("Menu", Vec2(-400.0f, 0.0f))->Add<IgnoreStateMachineMouseUp>();
    StateMachine* machineA = p.MakeCounter("A", "Pick");
    StateMachine* machineB = p.MakeCounter("B", "Pick");
    auto* a = Prop("PropA", Vec2(2.0f, 0.0f))->Add<ClickableObject>();
    a->ExternalStateMachine = Ref<StateMachine>(machineA);
    a->ExternalEventName = "Pick";
    auto* b = Prop("PropB", Vec2(5.0f, 0.0f))->Add<ClickableObject>();
    b->ExternalStateMachine = Ref<StateMachine>(machineB);
    b->ExternalEventName = "Pick";
    p.t.Step();
    // The menu's centre is at pixel 640 - 400 = 240, far from both props, yet the press marks both
    // clickables.
    p.Tap(Vec2(240.0f, 360.0f));
    EXPECT_TRUE(a->UIClicked());
    EXPECT_TRUE(b->UIClicked());
    p.Tap(test::PointerWorld::Px({2.0f, 0.0f}));
    // B's mark outlived the tap on A: each clickable uses up its own mark with its own next
    // release.
    p.Tap(test::PointerWorld::Px({5.0f, 0.0f}));
    EXPECT_EQ(machineA->CurrentState(), "S0");
    EXPECT_EQ(machineB->CurrentState(), "S0");
    // A's mark was spent on the swallowed release, so this one counts again.
    p.Tap(test::PointerWorld::Px({2.0f, 0.0f}));
    EXPECT_EQ(machineA->CurrentState(), "S1");
}

TEST_F(CursorManagerTest, AnIndicatorEffectLivesItsOwnLifetimeAndClaimsThePress) {
    manager->DestroyDelayIndicatorTemplate = 0.5f;
    // The button lifetime is set much longer on purpose: if the indicator used it by mistake, the
    // effect would still be there after 0.6 s.
    manager->DestroyDelayButtonTemplate = 2.0f;
    Prop("Hint", Vec2(0.0f))->Add<IndicatorCursorAnimation>();
    p.t.Step();
    p.Tap(test::PointerWorld::Px(Vec2(0.0f)));
    EXPECT_EQ(p.CountNamed("IndicatorFx"), 1);
    EXPECT_EQ(p.CountNamed("ClickFx"), 0);
    p.t.StepSeconds(0.4);
    EXPECT_EQ(p.CountNamed("IndicatorFx"), 1);
    p.t.StepSeconds(0.2);
    EXPECT_EQ(p.CountNamed("IndicatorFx"), 0);
}

TEST_F(CursorManagerTest, AnEffectWithoutAPositiveLifetimeStays) {
    struct Case {
        float Lifetime;
        int LeftAfterTwoSeconds;
    };
    // Zero and negative lifetimes both mean that the effect stays, while 1.5 s runs out within the
    // 2 s stepped below.
    for (Case c : {Case{0.0f, 1}, Case{-1.0f, 1}, Case{1.5f, 0}}) {
        SCOPED_TRACE(c.Lifetime);
        Object* fx = manager->ClickEffect(manager->ClickTemplate, Vec2(10.0f, 10.0f), c.Lifetime);
        ASSERT_NE(fx, nullptr);
        // The effect may be destroyed during the steps, so it is watched through a Ref, which then
        // tests false, and not through the raw pointer.
        Ref<Object> kept(fx);
        p.t.StepSeconds(2.0);
        EXPECT_EQ(kept ? 1 : 0, c.LeftAfterTwoSeconds);
        if (kept) {
            p.W().DestroyImmediate(kept.Get());
        }
    }
    // An empty template reference gives nullptr, not an empty effect object.
    EXPECT_EQ(manager->ClickEffect(AssetRef<Template>(), Vec2(10.0f), 1.0f), nullptr);
}

TEST_F(CursorManagerTest, DisableDragOnAnIdleObjectShowsTheEndEffectAndNeverDragsAgain) {
    auto* look = Prop("Limb", Vec2(0.0f))->Add<DragCursorAnimation>();
    // The pointer is moved away from the limb, so the position checks below show that the end
    // effect appears at the pointer and not at the object.
    p.Move(test::PointerWorld::Px({3.0f, 2.0f}));
    p.t.Step();
    look->DisableDrag();
    ASSERT_EQ(p.CountNamed("EndFx"), 1);
    EXPECT_NEAR(Only("EndFx")->Position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(Only("EndFx")->Position().y, 2.0f, 1e-3f);
    p.Down(test::PointerWorld::Px(Vec2(0.0f)));
    p.t.Step(2);
    EXPECT_FALSE(look->IsDragging());
    EXPECT_EQ(p.CountNamed("StartFx"), 0);
    EXPECT_EQ(p.CountNamed("FollowFx"), 0);
}

TEST_F(CursorManagerTest, AHeldButStillDragStopsTheFollowParticlesAndMovingRestartsThem) {
    auto* look = Prop("Limb", Vec2(0.0f))->Add<DragCursorAnimation>();
    p.t.Step();
    Vec2 at = test::PointerWorld::Px(Vec2(0.0f));
    p.Down(at);
    p.t.Step();
    ASSERT_TRUE(look->IsDragging());
    EXPECT_EQ(p.CountNamed("StartFx"), 1);
    Object* follow = manager->ActiveDragObject();
    ASSERT_NE(follow, nullptr);
    auto* particles = follow->Get<ParticleSystem>();
    EXPECT_TRUE(particles->IsPlaying()); // the first frame always counts as moving
    // The pointer did not move in this frame, which is enough to stop the particles although the
    // button is still held.
    p.t.Step();
    EXPECT_FALSE(particles->IsPlaying());
    p.Move(at + Vec2(64.0f, 0.0f));
    p.t.Step();
    EXPECT_TRUE(particles->IsPlaying());
    // 64 pixels are a tenth of the half width of 640. The half width in world units is 5 x 1280 /
    // 720 = 8.889, so the effect sits at x = 0.889.
    EXPECT_NEAR(follow->Position().x, 0.5f * 5.0f * (1280.0f / 720.0f) * 0.2f, 1e-3f);
    p.Up(at + Vec2(64.0f, 0.0f));
    p.t.Step();
    // The release stops the particles but leaves the follow object alive for this step, since they
    // are still read here.
    EXPECT_FALSE(particles->IsPlaying());
    EXPECT_FALSE(look->IsDragging());
    EXPECT_EQ(p.CountNamed("EndFx"), 1);
    // The drag claimed the press, so no plain effect came with it.
    EXPECT_EQ(p.CountNamed("ClickFx"), 0);
}

TEST_F(CursorManagerTest, APlainClickPlaysItsSoundOnTheManagersSource) {
    // 4410 samples at 44100 Hz last 0.1 s, long enough for the clip to be still playing when it is
    // checked after the tap.
    auto clip = AudioClip::FromSamples("click", 44100, 1, std::vector<float>(4410, 0.25f));
    manager->ClickAudio = AssetRef<AudioClip>(clip);
    manager->ClickVolume = 0.7f;
    p.Tap(Vec2(100.0f, 100.0f));
    EXPECT_FALSE(source->IsPlaying()); // PlaySoundClick is off
    manager->PlaySoundClick = true;
    p.Tap(Vec2(100.0f, 100.0f));
    p.t.Step();
    EXPECT_EQ(source->Clip.Get(), clip.get());
    EXPECT_FLOAT_EQ(source->Volume, 0.7f);
    EXPECT_TRUE(source->IsPlaying());
}

// The first manager stays the instance. The later one takes its whole object with it, not just its
// component, which the Ref shows by turning false.
TEST_F(CursorManagerTest, ALaterManagerDestroysItsOwnObject) {
    Ref<Object> second(p.t.Make("SecondCursor"));
    second->Add<CursorManager>();
    p.t.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(CursorManager::Instance(), manager);
    EXPECT_EQ(manager->GetObject().GetScene(), p.W().Scenes().Survivors());
}

TEST(ButtonCursorAnimation, ValidatingWithoutAButtonLogsAnError) {
    test::PointerWorld p;
    Object* o = p.t.Make("Label");
    auto* look = o->Add<ButtonCursorAnimation>();
    // Clearing the log before each OnValidate call keeps messages from adding components, or from
    // the earlier call, out of the check.
    p.t.Log.Clear();
    look->OnValidate();
    EXPECT_TRUE(p.t.Log.Has(
        LogLevel::Error, "ButtonCursorAnimation on 'Label': the object must have a UIKitButton component"));
    o->Add<UIKitButton>();
    p.t.Log.Clear();
    look->OnValidate();
    EXPECT_EQ(p.t.Log.Count(LogLevel::Error), 0);
    // A successful validation also fills in ButtonRef, which the test never sets itself.
    EXPECT_NE(look->ButtonRef.Get(), nullptr);
}

} // namespace
} // namespace pw::game
