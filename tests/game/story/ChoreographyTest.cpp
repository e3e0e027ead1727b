/*
 * Loads small JSON scenes into a test world, steps it by frames or seconds, and checks what the
 * story components did to positions, enabled flags, state machines and the log. A test follows the
 * same path: load the scene, fetch components by object name, cause a change (time, a game event,
 * a camera switch), step, then compare. Time moves on only through the step calls, so the waits
 * are chosen to fall before, inside or after a delay or slide. The worlds are local to their
 * tests, but the platform override outlives them and has to be cleared by hand.
 */
#include "StoryWorld.h"

#include "game/story/HideOnDevice.h"
#include "game/story/MoveOnAwake.h"
#include "game/story/MoveOutOnEvent.h"
#include "game/story/ObjectDisabler.h"
#include "game/story/RuntimePlatform.h"
#include "platform/comic/PanelArtwork.h"
#include "platform/core/DesignerEvent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UIRect.h"
#include "platform/uikit/GameEvents.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

// A prop's own behaviour, switched by the disabler.
class PropProbe : public Component {
    PW_TYPE(PropProbe)
};
// The scene JSON below asks for "PropProbe" by name, so the loader has to know the type under that
// name.
PW_COMPONENT(PropProbe, Component)

void ExpectAt(UIRect* rect, float x, float y) {
    // The tolerance of 0.001 absorbs float rounding, so the end of a slide need not match bit for
    // bit.
    EXPECT_NEAR(rect->AnchoredPosition().x, x, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().y, y, 1e-3f);
}

// With a delay of 0.25 s, the banner still waits at -400 after 0.2 s, is between -400 and 50 after
// 0.8 s, and rests at 50 after 1.4 s.
TEST(MoveOnAwake, StartsAtItsPositionAndSlidesToItsDesignedPlaceOnEachEnable) {
    test::StoryWorld s;
    s.Load(R"([{"name": "Banner", "components": [{"type": "UIRect", "AnchoredPosition": [50, 20]},
      {"type": "MoveOnAwake", "Position": [-400, 20, 0], "Delay": 0.25, "_initPos": [50, 20, 0]}]}])");
    Object* banner = s.W().FindObject("Banner");
    auto* rect = banner->Get<UIRect>();
    ExpectAt(rect, -400, 20);
    s.t.StepSeconds(0.2);
    ExpectAt(rect, -400, 20);
    s.t.StepSeconds(0.6);
    EXPECT_GT(rect->AnchoredPosition().x, -400.0f);
    EXPECT_LT(rect->AnchoredPosition().x, 50.0f);
    s.t.StepSeconds(0.6);
    ExpectAt(rect, 50, 20);

    // Moves the element away from both ends of the slide before enabling it again. Arriving at
    // (50, 20) once more shows that the target comes from _initPos and not from where the element
    // stood when it was switched off.
    rect->SetAnchoredPosition(Vec2(0, -90));
    banner->SetActive(false);
    banner->SetActive(true);
    s.t.StepSeconds(1.4);
    ExpectAt(rect, 50, 20);
    EXPECT_EQ(s.t.Log.Count(LogLevel::Error), 0);
}

// The rectangle is moved after MoveOnAwake was added, so the stored (7, 8, 0) must come from the
// OnValidate call. The third coordinate is filled with 0 because an anchored position has two.
TEST(MoveOnAwake, ValidationTakesTheElementsPlaceAsItsDesignedPlace) {
    test::StoryWorld s;
    Object* banner = s.t.Make("Banner");
    auto* rect = banner->Add<UIRect>();
    auto* move = banner->Add<MoveOnAwake>();
    rect->SetAnchoredPosition(Vec2(7, 8));
    move->OnValidate();
    EXPECT_EQ(move->InitialPosition(), Vec3(7, 8, 0));
}

// A missing UIRect is tolerated when the component is added; it surfaces as a log error that names
// both the component and the object.
TEST(MoveOnAwake, ReportsAnElementWithoutARectangle) {
    test::StoryWorld s;
    s.t.Make("Banner")->Add<MoveOnAwake>();
    s.t.StepSeconds(1.5);
    EXPECT_TRUE(s.t.Log.Has(LogLevel::Error, "MoveOnAwake on Banner: the object has no UIRect to move"));
}

// Gives the tests a menu at (0, 0) that slides to (300, -40) half a second after "LoadChapter"
// arrives. The fixture is rebuilt for each test, so neither the position nor the log carries over.
class MoveOutOnEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.Load(R"([{"name": "Menu", "components": [{"type": "UIRect"},
          {"type": "MoveOutOnEvent", "GameEvent": "LoadChapter", "Position": [300, -40, 0], "Delay": 0.5}]}])");
        rect = s.W().FindObject("Menu")->Get<UIRect>();
    }
    GameEvents& Bus() { return s.W().Get<GameEvents>(); }

    test::StoryWorld s;
    UIRect* rect = nullptr;
};

// Event names match as a whole: "LoadChapter2" begins with the configured name and is logged, yet
// five seconds later the menu has not moved.
TEST_F(MoveOutOnEventTest, MovesOnItsEventOnlyAndLogsEveryEvent) {
    Bus().Send("ChapterClicked");
    Bus().Send("LoadChapter2");
    EXPECT_TRUE(s.t.Log.Has(LogLevel::Log, "Received the 'ChapterClicked' game event."));
    EXPECT_TRUE(s.t.Log.Has(LogLevel::Log, "Received the 'LoadChapter2' game event."));
    s.t.StepSeconds(5);
    ExpectAt(rect, 0, 0);

    Bus().Send("LoadChapter");
    EXPECT_TRUE(s.t.Log.Has(LogLevel::Log, "Received the 'LoadChapter' game event."));
    // 0.4 s is inside the 0.5 s delay. The next check comes 2.5 s after the event, in the middle
    // of the slide, and the last one at 4.6 s, when it has ended.
    s.t.StepSeconds(0.4);
    ExpectAt(rect, 0, 0);
    s.t.StepSeconds(2.1);
    EXPECT_GT(rect->AnchoredPosition().x, 0.0f);
    EXPECT_LT(rect->AnchoredPosition().x, 300.0f);
    s.t.StepSeconds(2.1);
    ExpectAt(rect, 300, -40);
}

// Disabling cuts the component off from the bus altogether: the event causes no movement and not
// even the "Received" line. A direct Move call still works while the component is disabled.
TEST_F(MoveOutOnEventTest, MoveSlidesAtOnceAndADisabledElementStopsListening) {
    auto* mover = s.W().FindObject("Menu")->Get<MoveOutOnEvent>();
    mover->SetEnabled(false);
    Bus().Send("LoadChapter");
    EXPECT_FALSE(s.t.Log.HasContaining(LogLevel::Log, "Received"));
    s.t.StepSeconds(5);
    ExpectAt(rect, 0, 0);
    mover->Move();
    s.t.StepSeconds(4.6);
    ExpectAt(rect, 300, -40);
}

// Holds a camera, and a prop whose components the disabler switches by that camera's state. The
// component pointers are null until Build has run, and they point into the world owned by s.
class ObjectDisablerTest : public ::testing::Test {
protected:
    // The disabler's JSON is spliced in as the last component of the prop, so a test can vary its
    // SceneParent without repeating the scene.
    void Build(const char* disabler) {
        s.Load(std::string(R"([{"name": "PanelCam", "id": "cam", "components": [{"type": "Camera"}]},
          {"name": "Prop", "components": [{"type": "PropProbe"}, {"type": "PanelArtwork"}, )") +
               disabler + "]}]");
        Object* prop = s.W().FindObject("Prop");
        camera = s.W().FindObject("PanelCam")->Get<Camera>();
        probe = prop->Get<PropProbe>();
        artwork = prop->Get<PanelArtwork>();
        disablerComponent = prop->Get<ObjectDisabler>();
    }
    // Counts entries whose text is exactly "Disabling object", which lets the tests tell one
    // report per switch-off from one report per frame.
    int DisablingLines() const {
        int n = 0;
        for (const auto& [level, text] : s.t.Log.Lines) {
            n += level == LogLevel::Log && text == "Disabling object" ? 1 : 0;
        }
        return n;
    }

    test::StoryWorld s;
    Camera* camera = nullptr;
    PropProbe* probe = nullptr;
    PanelArtwork* artwork = nullptr;
    ObjectDisabler* disablerComponent = nullptr;
};

// The probe stands for the behaviours that get switched, while the artwork and the disabler itself
// must stay on. If the disabler turned itself off, it could not react when the camera returns.
TEST_F(ObjectDisablerTest, KeepsTheObjectsComponentsOffWhileItsPanelCameraIsOff) {
    Build(R"({"type": "ObjectDisabler", "SceneParent": "#cam"})");
    EXPECT_FALSE(probe->IsEnabled()); // off from creation
    EXPECT_TRUE(artwork->IsEnabled());
    camera->SetEnabled(false);
    s.t.Step(5);
    // Five frames with the camera off give a single line, so the switching happens on the change
    // and is not repeated per frame.
    EXPECT_EQ(DisablingLines(), 1);
    EXPECT_FALSE(probe->IsEnabled());
    EXPECT_TRUE(artwork->IsEnabled());
    EXPECT_TRUE(disablerComponent->IsEnabled());

    camera->SetEnabled(true);
    s.t.Step();
    EXPECT_TRUE(probe->IsEnabled());
    camera->SetEnabled(false);
    s.t.Step(3);
    // The second switch-off adds exactly one more line, although it lasts three frames.
    EXPECT_EQ(DisablingLines(), 2);
    EXPECT_FALSE(probe->IsEnabled());
    EXPECT_TRUE(artwork->IsEnabled());
}

// The disabler reacts to the camera going from off to on. A camera that is on from the start never
// makes that change, so the probe stays off and nothing is logged.
TEST_F(ObjectDisablerTest, ComponentsComeOnOnlyAfterTheCameraWasSeenOff) {
    Build(R"({"type": "ObjectDisabler", "SceneParent": "#cam"})");
    s.t.Step(5); // the camera is on from the start
    EXPECT_FALSE(probe->IsEnabled());
    EXPECT_EQ(DisablingLines(), 0);
}

// Loads its own scene instead of calling Build, so the fixture's component pointers stay null here
// and the test looks up its own.
TEST_F(ObjectDisablerTest, LeavesRenderersCollidersAndBodiesOn) {
    s.Load(R"([{"name": "PanelCam", "id": "cam", "components": [{"type": "Camera"}]},
      {"name": "Prop", "components": [{"type": "PropProbe"}, {"type": "SpriteRenderer"},
        {"type": "BoxCollider2D"}, {"type": "Rigidbody2D"}, {"type": "BoxCollider"},
        {"type": "ObjectDisabler", "SceneParent": "#cam"}]}])");
    Object* prop = s.W().FindObject("Prop");
    Camera* cam = s.W().FindObject("PanelCam")->Get<Camera>();
    // Run at all three stages (creation, camera off, camera on again); the text passed in tells a
    // failure of one stage from the others.
    auto expectLooksAndBodyOn = [&](const char* when) {
        EXPECT_TRUE(prop->Get<SpriteRenderer>()->IsEnabled()) << when;
        EXPECT_TRUE(prop->Get<BoxCollider2D>()->IsEnabled()) << when;
        EXPECT_TRUE(prop->Get<Rigidbody2D>()->IsEnabled()) << when;
        EXPECT_TRUE(prop->Get<BoxCollider>()->IsEnabled()) << when;
    };
    // The camera is on from the start: the prop is drawn, though its behaviours wait.
    s.t.Step(2);
    EXPECT_FALSE(prop->Get<PropProbe>()->IsEnabled());
    expectLooksAndBodyOn("from creation");
    cam->SetEnabled(false);
    s.t.Step();
    expectLooksAndBodyOn("camera off");
    cam->SetEnabled(true);
    s.t.Step();
    EXPECT_TRUE(prop->Get<PropProbe>()->IsEnabled());
    expectLooksAndBodyOn("camera on again");
}

TEST_F(ObjectDisablerTest, FollowsTheMainCameraWhenNoneIsSet) {
    Build(R"({"type": "ObjectDisabler"})");
    // The flag is set after loading but before the first step, which is early enough for the
    // disabler to find the camera without reporting an error.
    s.W().FindObject("PanelCam")->Get<Camera>()->IsMain = true;
    s.t.Step();
    camera->SetEnabled(false);
    s.t.Step();
    EXPECT_EQ(DisablingLines(), 1);
    camera->SetEnabled(true);
    s.t.Step();
    EXPECT_TRUE(probe->IsEnabled());
    EXPECT_EQ(s.t.Log.Count(LogLevel::Error), 0);
}

// The scene has a camera, but it is not marked as main and SceneParent is absent. Three frames
// produce one error, so the report is not repeated, and the probe stays off.
TEST_F(ObjectDisablerTest, ReportsOnceWhenThereIsNoCameraToFollow) {
    Build(R"({"type": "ObjectDisabler"})");
    s.t.Step(3);
    EXPECT_EQ(s.t.Log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(s.t.Log.Has(LogLevel::Error,
                            "ObjectDisabler on Prop: SceneParent is not set and there is no main camera"));
    EXPECT_FALSE(probe->IsEnabled());
}

// One row of the platform table: the component's fields as JSON, the platform to pretend to run
// on, and whether the object should end up inactive.
struct DeviceCase {
    const char* Flags;
    RuntimePlatform Platform;
    bool Hidden;
};

// The rows cover a match, a mismatch, several flags at once and no flags. With
// RuntimePlatform::Other, three desktop flags still leave the object visible, because none of them
// names that platform.
TEST(HideOnDevice, HidesItsObjectOnlyOnThePlatformsItNames) {
    const DeviceCase cases[] = {
        {R"({"Android": true})", RuntimePlatform::Android, true},
        {R"({"Android": true})", RuntimePlatform::LinuxPlayer, false},
        {R"({"Android": true})", RuntimePlatform::IPhonePlayer, false},
        {R"({"Android": true, "IPhonePlayer": true})", RuntimePlatform::IPhonePlayer, true},
        {R"({"LinuxPlayer": true})", RuntimePlatform::LinuxPlayer, true},
        {R"({"Switch": true, "tvOS": true})", RuntimePlatform::tvOS, true},
        {R"({"OSXPlayer": true, "WindowsPlayer": true, "WebGLPlayer": true, "PS4": true, "XboxOne": true})",
         RuntimePlatform::WindowsPlayer, true},
        {R"({"OSXPlayer": true, "WindowsPlayer": true, "LinuxPlayer": true})", RuntimePlatform::Other, false},
        {R"({})", RuntimePlatform::LinuxPlayer, false},
    };
    for (const DeviceCase& c : cases) {
        // The override is in place before the scene loads, because the result is checked straight
        // after loading, without a step.
        SetPlatformOverride(c.Platform);
        test::StoryWorld s;
        Value hide = Value::parse(c.Flags);
        hide["type"] = "HideOnDevice";
        Value scene = Value::array({{{"name", "Tip"}, {"components", Value::array({hide})}}});
        s.Load(scene.dump());
        // The true argument makes the lookup include inactive objects; a hidden "Tip" could not be
        // checked otherwise.
        EXPECT_EQ(s.W().FindObject("Tip", true)->ActiveSelf(), !c.Hidden) << c.Flags;
        EXPECT_EQ(s.t.Log.Count(LogLevel::Error), 0) << c.Flags;
    }
    // Clears the override so that tests running later in the same process see the real platform.
    SetPlatformOverride(std::nullopt);
}

// Works on whichever platform runs the tests: "Plain" names no platform and must stay visible,
// while the expectation for "Desktop" is computed from CurrentPlatform.
TEST(HideOnDevice, ThisBuildRunsAsItsOwnPlatform) {
    SetPlatformOverride(std::nullopt);
#if defined(__linux__) && !defined(__ANDROID__)
    // Android toolchains define __linux__ as well, so the condition rules them out before
    // LinuxPlayer is expected.
    EXPECT_EQ(CurrentPlatform(), RuntimePlatform::LinuxPlayer);
#endif
    test::StoryWorld s;
    s.Load(R"([{"name": "Plain", "components": [{"type": "HideOnDevice"}]},
      {"name": "Desktop", "components": [{"type": "HideOnDevice", "LinuxPlayer": true, "WindowsPlayer": true,
        "OSXPlayer": true}]}])");
    EXPECT_TRUE(s.W().FindObject("Plain", true)->ActiveSelf());
    const RuntimePlatform here = CurrentPlatform();
    const bool desktop = here == RuntimePlatform::LinuxPlayer || here == RuntimePlatform::WindowsPlayer ||
                         here == RuntimePlatform::OSXPlayer;
    EXPECT_EQ(s.W().FindObject("Desktop", true)->ActiveSelf(), !desktop);
}

// Covers two separate routes: SendGameEvent reaches subscribers of the GameEvents bus, while
// SendGlobalEvent reaches the state machines, here on two unrelated objects.
TEST(SendEvents, ForwardGameEventsAndBroadcastStateMachineEvents) {
    test::StoryWorld s;
    s.Load(R"([{"name": "Relay", "components": [{"type": "SendGameEvent"},
        {"type": "SendGlobalEvent", "eventName": "Unused"}]},
      {"name": "A", "components": [{"type": "StateMachine", "StartState": "Wait",
        "States": [{"Name": "Wait"}, {"Name": "Go"}],
        "GlobalTransitions": [{"Event": "StartExternal", "To": "Go"}]}]},
      {"name": "B", "components": [{"type": "StateMachine", "StartState": "Wait",
        "States": [{"Name": "Wait"}, {"Name": "Go"}],
        "GlobalTransitions": [{"Event": "StartExternal", "To": "Go"}]}]}])");
    std::vector<std::string> heard;
    s.W().Get<GameEvents>().Subscribe([&](const std::string& name) { heard.push_back(name); });
    s.t.Step();
    Object* relay = s.W().FindObject("Relay");
    EXPECT_TRUE(InvokeOperation(relay, "SendGameEvent", "SendEvent", {"HideMenu"}, "test"));
    EXPECT_EQ(heard, std::vector<std::string>{"HideMenu"});
    // The component's eventName field is "Unused", yet both machines go to "Go" on
    // "StartExternal": the argument of the call is what gets sent.
    EXPECT_TRUE(InvokeOperation(relay, "SendGlobalEvent", "SendEvent", {"StartExternal"}, "test"));
    EXPECT_EQ(s.W().FindObject("A")->Get<StateMachine>()->CurrentState(), "Go");
    EXPECT_EQ(s.W().FindObject("B")->Get<StateMachine>()->CurrentState(), "Go");
    EXPECT_EQ(s.t.Log.Count(LogLevel::Error), 0);
}

// Loading both types by name, one on a child object, without a logged error is all this test asks
// of them.
TEST(StoryComponents, MarkersArePlacedBySceneData) {
    test::StoryWorld s;
    s.Load(R"([{"name": "Panel", "components": [{"type": "PanelController"}],
                "children": [{"name": "Art", "components": [{"type": "ContentController"}]}]}])");
    EXPECT_EQ(s.t.Log.Count(LogLevel::Error), 0);
}

} // namespace
} // namespace pw::game
