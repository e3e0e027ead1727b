/*
 * Drives a StepSequencer through code, player input, direct writes and scripted input, then checks
 * the target step, the displayed position, the change notices and which panel cameras are on. Most
 * tests build a Strip, which wires panels, cameras and steps together and records notices as old
 * and new step pairs. TargetStep changes at once, while the displayed position follows as frames
 * are stepped, so tests of movement step the world before reading it. Later tests cover the
 * direction filter and input that passes through the world's Input.
 */
#include "platform/comic/StepSequencer.h"
#include "platform/comic/Panel.h"
#include "platform/comic/PanelArtwork.h"
#include "support/TestWorld.h"

#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace pw {
namespace {

// Has no behaviour of its own; the tests read its enabled flag to see whether a panel switched it
// on or off.
class FakeCamera : public Component {
    PW_TYPE(FakeCamera)
};
PW_COMPONENT(FakeCamera, Component)

using Notices = std::vector<std::pair<int, int>>;

// A scene of `panels` panels at x = 0, 10, 20..., each with a camera, and a sequencer whose
// steps frame them in order (panel i for step i); extra steps frame the last panel again.
struct Strip {
    // With zero panels the steps keep empty panel references, which is enough for tests that look
    // only at step numbers.
    explicit Strip(int panels, int steps) {
        Object* root = t.Make("Sequencer");
        sequencer = root->Add<StepSequencer>();
        for (int i = 0; i < panels; ++i) {
            Object* p = t.Make("Panel" + std::to_string(i));
            p->SetPosition(Vec3(10.0f * static_cast<float>(i), 0, 0));
            auto* camera = p->Add<FakeCamera>();
            auto* panel = p->Add<Panel>();
            panel->Camera = Ref<Component>(camera);
            cameras.push_back(camera);
            this->panels.push_back(panel);
        }
        for (int s = 0; s < steps; ++s) {
            StepSequencer::PanelStep step;
            if (panels > 0) {
                // The last panel is reused once the steps outnumber the panels: 3 panels and 4
                // steps give panels 0, 1, 2, 2. The check above matters because with no panels the
                // index would be -1, which wraps to a huge unsigned value.
                step.Panel = Ref<Panel>(this->panels[static_cast<std::size_t>(std::min(s, panels - 1))]);
            }
            sequencer->Steps.push_back(step);
        }
        // The listener captures this Strip's address, so a Strip must stay where it was built and
        // not be copied or moved.
        sequencer->StepChanged.Subscribe([this](int o, int n) { notices.emplace_back(o, n); });
    }
    std::vector<bool> CamerasOn() const {
        std::vector<bool> out;
        for (auto* c : cameras) {
            out.push_back(c->IsEnabled());
        }
        return out;
    }

    // Declared first, so it is destroyed last; the raw pointers below refer to components that
    // live in this world.
    test::TestWorld t;
    StepSequencer* sequencer = nullptr;
    std::vector<FakeCamera*> cameras;
    std::vector<Panel*> panels;
    Notices notices;
};

TEST(StepSequencer, SetTargetStepClampsIntoTheStepsAndNotifies) {
    struct Case {
        int From;
        int Asked;
        int Stored;
    };
    // Five steps give a valid range of 0 to 4, so 7 is stored as 4 and -2 as 0. The last case asks
    // for the step already held and still expects a notice, {4, 4}.
    for (const Case& c : {Case{0, 2, 2}, Case{1, 7, 4}, Case{3, -2, 0}, Case{4, 4, 4}}) {
        Strip s(0, 5);
        // Written directly so that no notice is raised and the list holds only what SetTargetStep
        // reports.
        s.sequencer->TargetStep = c.From;
        s.sequencer->SetTargetStep(c.Asked);
        EXPECT_EQ(s.sequencer->TargetStep, c.Stored) << "asked " << c.Asked;
        EXPECT_EQ(s.notices, (Notices{{c.From, c.Stored}})) << "asked " << c.Asked;
    }
}

// With three steps, the first decrement at 0 and the third increment at 2 change nothing and must
// stay silent. That leaves three notices out of five calls.
TEST(StepSequencer, IncrementAndDecrementStopAtTheEndsWithoutNotice) {
    Strip s(0, 3);
    s.sequencer->DecrementStep();
    s.sequencer->IncrementStep();
    s.sequencer->IncrementStep();
    s.sequencer->IncrementStep();
    EXPECT_EQ(s.sequencer->TargetStep, 2);
    s.sequencer->DecrementStep();
    EXPECT_EQ(s.notices, (Notices{{0, 1}, {1, 2}, {2, 1}}));
}

// Unlike the increment and decrement calls, these two report a notice whose old and new steps are
// equal, such as {0, 0} and {3, 3}.
TEST(StepSequencer, FirstAndLastStepNotifyEvenWhenAlreadyThere) {
    Strip s(0, 4);
    s.sequencer->GoToFirstStep();
    s.sequencer->GoToLastStep();
    s.sequencer->GoToLastStep();
    s.sequencer->GoToFirstStep();
    EXPECT_EQ(s.notices, (Notices{{0, 0}, {0, 3}, {3, 3}, {3, 0}}));
}

// Changes the listener list from inside a raise. A listener removed before its turn is skipped,
// one that removes itself does not disturb those after it, and one added during the raise is first
// called by the next raise.
TEST(StepSequencer, ListenersMayUnsubscribeWhileTheNoticeIsRaised) {
    StepChangedNotice notice;
    std::vector<std::string> calls;
    int second = 0;
    int late = 0;
    // The ids are captured by reference because they are assigned after the lambda is created; by
    // the time Raise runs it, both first and second hold their real values.
    int first = notice.Subscribe([&](int, int n) {
        calls.push_back("first " + std::to_string(n));
        notice.Unsubscribe(second);
        notice.Unsubscribe(first);
        late = notice.Subscribe([&](int, int m) { calls.push_back("late " + std::to_string(m)); });
    });
    second = notice.Subscribe([&](int, int n) { calls.push_back("second " + std::to_string(n)); });
    notice.Subscribe([&](int, int n) { calls.push_back("third " + std::to_string(n)); });
    notice.Raise(0, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1"}));
    calls.clear();
    notice.Raise(1, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"third 2", "late 2"}));
    // The first two listeners are gone, which leaves the third and the late one.
    EXPECT_EQ(notice.ListenerCount(), 2u);
    notice.Unsubscribe(late);
    EXPECT_EQ(notice.ListenerCount(), 1u);
}

TEST(StepSequencer, PlayerInputStepsUnlessNavigationIsDisabled) {
    struct Case {
        const char* Name;
        void (*Act)(StepSequencer&);
        int Delta;
    };
    const Case cases[] = {
        {"tap", [](StepSequencer& s) { s.OnTap(); }, +1},
        {"swipe left", [](StepSequencer& s) { s.OnSwipe(StepSequencer::SwipeDirection::Left); }, +1},
        {"swipe right", [](StepSequencer& s) { s.OnSwipe(StepSequencer::SwipeDirection::Right); }, -1},
        {"swipe up", [](StepSequencer& s) { s.OnSwipe(StepSequencer::SwipeDirection::Up); }, 0},
        {"Right key", [](StepSequencer& s) { s.OnKey("Right"); }, +1},
        {"Space key", [](StepSequencer& s) { s.OnKey("Space"); }, +1},
        {"Left key", [](StepSequencer& s) { s.OnKey("Left"); }, -1},
        {"other key", [](StepSequencer& s) { s.OnKey("A"); }, 0},
    };
    // Each action runs twice on one strip: once free, when it moves from step 2 by Delta, and once
    // with navigation disabled, when the step must stay where the first run left it.
    for (const Case& c : cases) {
        Strip s(0, 5);
        s.sequencer->TargetStep = 2;
        c.Act(*s.sequencer);
        EXPECT_EQ(s.sequencer->TargetStep, 2 + c.Delta) << c.Name;
        s.sequencer->SetNavigationDisabled(true);
        c.Act(*s.sequencer);
        EXPECT_EQ(s.sequencer->TargetStep, 2 + c.Delta) << c.Name << " while disabled";
    }
    Strip s(0, 5);
    s.sequencer->NavigationDisabled = true;
    s.sequencer->IncrementStep();
    EXPECT_EQ(s.sequencer->TargetStep, 1) << "game code still moves a locked story";
}

// Travel is the release point minus the press point. A leftward swipe advances and a rightward one
// goes back. A press already taken by something else does nothing, whatever its length.
TEST(StepSequencer, ReleasedPressesAreTapsOrSwipesUnlessTaken) {
    struct Case {
        const char* Name;
        Vec2 Travel;
        bool Taken;
        int Delta;
    };
    const Case cases[] = {
        {"tap", {3, -2}, false, +1},
        {"taken tap", {0, 0}, true, 0},
        {"swipe left", {-120, 10}, false, +1},
        {"swipe right", {120, -30}, false, -1},
        {"taken swipe", {-120, 0}, true, 0},
        {"mostly vertical", {70, 150}, false, 0},
        {"too short for a swipe, too long for a tap", {50, 40}, false, 0},
    };
    for (const Case& c : cases) {
        Strip s(0, 5);
        s.sequencer->TargetStep = 2;
        const Vec2 press(400, 300);
        s.sequencer->OnPointerRelease(press, press + c.Travel, c.Taken);
        EXPECT_EQ(s.sequencer->TargetStep, 2 + c.Delta) << c.Name;
        s.sequencer->NavigationDisabled = true;
        s.sequencer->OnPointerRelease(press, press + c.Travel, c.Taken);
        EXPECT_EQ(s.sequencer->TargetStep, 2 + c.Delta) << c.Name << " while disabled";
    }
}

TEST(StepSequencer, DisplayedPositionMovesTowardsTheTargetAtTheGestureRate) {
    Strip s(0, 4);
    // A scene starts at its target step, so this frame settles the position at 0 before the move.
    // Incrementing first could start the sequencer on step 1, with no transition to observe.
    s.t.Step();
    s.sequencer->IncrementStep();
    s.t.Step();
    float early = s.sequencer->DisplayedPosition();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 1.0f);
    s.t.StepSeconds(3.0);
    // Compared exactly, so the movement has to finish on the step itself and not merely approach
    // it.
    EXPECT_EQ(s.sequencer->DisplayedPosition(), 1.0f) << "the transition ends exactly on the step";

    Strip fast(0, 4);
    fast.t.Step();
    fast.sequencer->SetGestureRate(20.0f);
    fast.sequencer->IncrementStep();
    fast.t.Step();
    EXPECT_GT(fast.sequencer->DisplayedPosition(), early) << "a higher rate moves faster";
}

// Direct writes leave the range check to the display side: with five steps, 99 is shown as 4 and
// -5 as 0. With an infinite rate a single frame is enough to arrive.
TEST(StepSequencer, InfiniteRateJumpsAndDirectWritesAreFollowedWithinRange) {
    Strip s(0, 5);
    s.t.Step();
    s.sequencer->SetGestureRate(std::numeric_limits<float>::infinity());
    s.sequencer->TargetStep = 3; // written directly: no notice
    s.t.Step();
    EXPECT_EQ(s.sequencer->DisplayedPosition(), 3.0f);
    EXPECT_TRUE(s.notices.empty());
    s.sequencer->TargetStep = 99;
    s.t.Step();
    EXPECT_EQ(s.sequencer->DisplayedPosition(), 4.0f);
    s.sequencer->TargetStep = -5;
    s.t.Step();
    EXPECT_EQ(s.sequencer->DisplayedPosition(), 0.0f);
}

// Jumps the way a multi-path scene does: infinite rate and a direct write in one frame, the
// usual rate back at the end of that frame.
class Jumper : public Component {
    PW_TYPE(Jumper)
public:
    StepSequencer* Sequencer = nullptr;
    int Target = 0;
    bool Go = false;
    void OnFrame() override {
        // Reads and clears the flag together, so one request starts one routine and later frames
        // do not repeat the jump.
        if (std::exchange(Go, false)) {
            StartRoutine(Jump());
        }
    }
    Routine Jump() {
        Sequencer->SetGestureRate(std::numeric_limits<float>::infinity());
        Sequencer->TargetStep = Target;
        // The infinite rate has to last until the sequencer has handled this frame. Restoring the
        // rate before that would turn the jump into an ordinary transition.
        co_await EndOfFrame();
        Sequencer->SetGestureRate(5.0f);
    }
};
PW_COMPONENT(Jumper, Component)

TEST(StepSequencer, AJumpAskedForAfterItsFrameHookStillLandsThatFrame) {
    Strip s(0, 6);
    // Added after the sequencer, so the jumper's frame hook comes later in the same frame. The
    // jump can then land in that frame only if the sequencer picks up its target after the frame
    // hooks have run.
    auto* jumper = s.t.Make("Jumper")->Add<Jumper>();
    jumper->Sequencer = s.sequencer;
    jumper->Target = 4;
    s.t.Step();
    jumper->Go = true;
    s.t.Step();
    EXPECT_EQ(s.sequencer->DisplayedPosition(), 4.0f);
    EXPECT_EQ(s.sequencer->GestureRate, 5.0f);
}

// A rejected rate leaves the previous value, here the default of 5, and logs an error that names
// the object.
TEST(StepSequencer, RejectsANegativeGestureRate) {
    Strip s(0, 2);
    s.sequencer->SetGestureRate(-1.0f);
    EXPECT_EQ(s.sequencer->GestureRate, 5.0f);
    EXPECT_TRUE(s.t.Log.HasContaining(LogLevel::Error,
                                      "StepSequencer on 'Sequencer': gesture rate must be 0 or more"));
}

// No frame is stepped between the call and the checks, so the call itself must move the position
// and switch the cameras. It raises no notice.
TEST(StepSequencer, SetInterpolatedStepJumpsWithoutTransition) {
    Strip s(3, 3);
    s.t.Step();
    s.sequencer->SetInterpolatedStep(2);
    EXPECT_EQ(s.sequencer->DisplayedPosition(), 2.0f);
    EXPECT_EQ(s.CamerasOn(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(s.notices.empty());
}

TEST(StepSequencer, EnablesOnlyTheCamerasOfPanelsInView) {
    // Steps 0 and 1 frame panel 0; step 2 panel 1; step 3 panel 2.
    Strip s(3, 4);
    // The constructor gave the four steps panels 0, 1, 2, 2. Shifting the later ones makes steps 0
    // and 1 share a panel, so a move between them must not switch any camera.
    s.sequencer->Steps[1].Panel = Ref<Panel>(s.panels[0]);
    s.sequencer->Steps[2].Panel = Ref<Panel>(s.panels[1]);
    s.sequencer->Steps[3].Panel = Ref<Panel>(s.panels[2]);
    s.t.Step();
    EXPECT_EQ(s.CamerasOn(), (std::vector<bool>{true, false, false}));
    s.sequencer->IncrementStep();
    s.t.StepSeconds(3.0);
    EXPECT_EQ(s.CamerasOn(), (std::vector<bool>{true, false, false})) << "same panel, next step";
    s.sequencer->IncrementStep();
    // One frame leaves the position between steps 1 and 2, so the panels of both steps count as in
    // view. After the longer wait below, only the panel arrived at keeps its camera on.
    s.t.Step();
    EXPECT_EQ(s.CamerasOn(), (std::vector<bool>{true, true, false})) << "both panels show while moving";
    EXPECT_TRUE(s.panels[1]->IsInView());
    s.t.StepSeconds(3.0);
    EXPECT_EQ(s.CamerasOn(), (std::vector<bool>{false, true, false}));
}

TEST(StepSequencer, MovesTheViewBetweenFramedPanels) {
    Strip s(2, 2);
    Object* view = s.t.Make("MainCamera");
    s.sequencer->View = Ref<Object>(view);
    s.sequencer->ViewOffset = Vec3(0, 1, -10);
    // Places the view without stepping a frame. The expected point is the panel's position plus
    // ViewOffset: panel 0 gives (0, 1, -10) and panel 1, at x = 10, gives (10, 1, -10).
    s.sequencer->SetInterpolatedStep(0);
    EXPECT_EQ(view->Position(), Vec3(0, 1, -10));
    s.sequencer->IncrementStep();
    s.t.Step();
    EXPECT_GT(view->Position().x, 0.0f);
    EXPECT_LT(view->Position().x, 10.0f);
    s.t.StepSeconds(3.0);
    EXPECT_EQ(view->Position(), Vec3(10, 1, -10));
}

TEST(StepSequencer, APanelWithoutACameraWarnsOnce) {
    test::TestWorld t;
    Object* p = t.Make("Bare");
    auto* panel = p->Add<Panel>();
    // Both calls find no camera to switch, yet the log must hold a single warning.
    panel->SetInView(true);
    panel->SetInView(false);
    EXPECT_TRUE(t.Log.Has(LogLevel::Warning, "Panel 'Bare': no camera to switch"));
    EXPECT_EQ(t.Log.Count(LogLevel::Warning), 1);
}

TEST(StepSequencer, FindPrefersTheSequencerOfTheSameScene) {
    test::TestWorld t;
    EXPECT_EQ(StepSequencer::Find(), nullptr);
    auto* sequencer = t.Make("Sequencer")->Add<StepSequencer>();
    Object* other = t.Make("Other");
    // This object has no sequencer itself, so the lookup has to reach beyond the object it is
    // given.
    EXPECT_EQ(StepSequencer::Find(other), sequencer);
    EXPECT_EQ(StepSequencer::Find(), sequencer);
}

// Without steps there is no last index to clamp to, since the count minus one would be -1. The
// target must settle at 0 instead. The increment is silent, while SetTargetStep still reports {0,
// 0}.
TEST(StepSequencer, AnEmptyStripHasNoSteps) {
    Strip s(0, 0);
    s.sequencer->IncrementStep();
    s.sequencer->SetTargetStep(3);
    s.t.Step();
    EXPECT_EQ(s.sequencer->TargetStep, 0);
    EXPECT_EQ(s.sequencer->DisplayedPosition(), 0.0f);
    EXPECT_EQ(s.notices, (Notices{{0, 0}}));
}

} // namespace
} // namespace pw

namespace pw {
namespace {

// Forward needs a higher new step and backward a lower one, so 2 to 2 does not pass the forward
// filter. A value outside the named directions, here 3, matches nothing.
TEST(StepDirection, FiltersChangesByDirection) {
    struct Case {
        StepDirection Filter;
        int Old;
        int New;
        bool Matches;
    };
    for (const Case& c :
         {Case{StepDirection::BothDirections, 2, 1, true}, Case{StepDirection::ForwardOnly, 1, 2, true},
          Case{StepDirection::ForwardOnly, 2, 1, false}, Case{StepDirection::ForwardOnly, 2, 2, false},
          Case{StepDirection::BackwardOnly, 2, 1, true}, Case{StepDirection::BackwardOnly, 1, 2, false},
          Case{static_cast<StepDirection>(3), 1, 2, false}}) {
        EXPECT_EQ(MatchesDirection(c.Filter, c.Old, c.New), c.Matches)
            << static_cast<int>(c.Filter) << ": " << c.Old << " -> " << c.New;
    }
}

} // namespace
} // namespace pw

namespace pw {
namespace {

// Runs timed input through the world, so presses are checked against colliders before they reach
// the sequencer. The checks fall at about 0.25, 0.45, 0.65, 1.05 and 1.35 seconds, each after one
// more scripted event.
TEST(StepSequencer, StepsOnScriptedTapsAndKeysButNotOnPressesTakenByObjects) {
    Strip strip(0, 6);
    Input& input = strip.t.TheWorld.Get<Input>();
    input.SetScreenSize(1280, 720);
    // A collider in the middle of the screen takes presses there.
    Object* prop = strip.t.Make("Prop");
    prop->Add<BoxCollider2D>()->Size = Vec2(2.0f, 2.0f);
    // The drag passes over the prop in the middle but is pressed at x = 900, away from it, so it
    // still counts as a swipe.
    ASSERT_TRUE(input.LoadScriptText("0.10 tap 100 100\n"
                                     "0.30 tap 640 360\n"
                                     "0.50 key Right\n"
                                     "0.70 drag 900 360 300 360 0.2\n"
                                     "1.20 key Left\n",
                                     "steps"));
    strip.t.StepSeconds(0.25);
    EXPECT_EQ(strip.sequencer->TargetStep, 1); // tap on empty space
    strip.t.StepSeconds(0.2);
    EXPECT_EQ(strip.sequencer->TargetStep, 1); // tap on the prop
    strip.t.StepSeconds(0.2);
    EXPECT_EQ(strip.sequencer->TargetStep, 2); // Right key
    strip.t.StepSeconds(0.4);
    EXPECT_EQ(strip.sequencer->TargetStep, 3); // swipe to the left
    strip.t.StepSeconds(0.3);
    EXPECT_EQ(strip.sequencer->TargetStep, 2); // Left key
}

} // namespace
} // namespace pw
