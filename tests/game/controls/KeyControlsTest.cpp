// Focus navigation and the keyboard cursor on a small menu of UI buttons, driven by input
// scripts: which buttons are targets, the order focus moves in, presses, back and drags.
#include "game/controls/KeyControls.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UITestScene.h"
#include "platform/uikit/KeyboardFocus.h"
#include "platform/uikit/UIKitButton.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pw {
namespace {

// Writes down the drag messages it gets: how many began and ended, each drag's motion.
class DragLog : public Component {
    PW_TYPE(DragLog)
public:
    int Begins = 0, Ends = 0;
    std::vector<Vec2> Moves;
    void OnBeginDrag(const PointerEvent&) override { ++Begins; }
    void OnDrag(const PointerEvent& e) override { Moves.push_back(e.Delta); }
    void OnEndDrag(const PointerEvent&) override { ++Ends; }
};
PW_COMPONENT(DragLog, Component)

// A menu on an 800 x 600 screen (canvas point (x, y) is screen pixel (400 + x, 300 - y)):
//   Back (top left), Play (top middle), Left and Right below it, each counting its clicks.
struct Menu {
    test::UIScene S;
    game::KeyControls* Nav = nullptr;
    KeyboardFocus* Focus = nullptr;
    std::map<std::string, int> Clicks;

    Menu() {
        Button("BackButton", {-330, 260});
        Button("Play", {0, 100});
        Button("Left", {-150, -50});
        Button("Right", {150, -50});
        S.T.TheWorld.Get<Input>();
        S.T.TheWorld.Get<Display>().Resize(800, 600); // the pointer's screen is the canvas's
        Nav = &S.T.TheWorld.Get<game::KeyControls>();
        Focus = &S.T.TheWorld.Get<KeyboardFocus>();
    }
    Object* Button(const std::string& name, Vec2 at) {
        Object* o = S.Element(name, {120, 40}, at);
        o->Add<Image>();
        o->Add<UIKitButton>()->ReplaceClickAction([this, name] { ++Clicks[name]; });
        return o;
    }
    Input& In() { return S.T.TheWorld.Get<Input>(); }
    std::string Focused() const { return Focus->Focused() != nullptr ? Focus->Focused()->Name() : "-"; }
    // Plays a script and writes down the focus after each of its lines' frames.
    std::string Play(const std::string& script, int frames) {
        EXPECT_TRUE(In().LoadScriptText(script, "menu.txt"));
        std::string focus;
        for (int i = 0; i < frames; ++i) {
            S.T.Step();
            focus += (i > 0 ? " " : "") + Focused();
        }
        return focus;
    }
};

std::vector<std::string> Names(const std::vector<KeyboardFocus::Target>& targets) {
    std::vector<std::string> out;
    for (const auto& t : targets) {
        out.push_back(t.What.Get() != nullptr ? t.What.Get()->Name() : "?");
    }
    return out;
}

TEST(KeyControls, TargetsAreWhatAPressWouldReachInReadingOrder) {
    Menu m;
    m.S.T.Step();
    EXPECT_EQ(Names(m.Focus->Targets()), (std::vector<std::string>{"BackButton", "Play", "Left", "Right"}));
    // Hidden, switched off, or covered by another element: not a target.
    m.S.T.TheWorld.FindFirst<UIKitButton>()->GetObject().SetActive(false); // BackButton
    for (UIKitButton* b : m.S.T.TheWorld.FindAll<UIKitButton>()) {
        if (b->GetObject().Name() == "Play") {
            b->Interactable = false;
        }
    }
    m.S.Element("Cover", {200, 100}, {150, -50})->Add<Image>();
    EXPECT_EQ(Names(m.Focus->Targets()), (std::vector<std::string>{"Left"}));
}

TEST(KeyControls, ArrowsAndTabMoveFocusAndEnterPressesTheFocusedButton) {
    Menu m;
    // Down shows the focus on the button nearest the middle (Play); Right goes to the right
    // button below; Left to its neighbour; Up back to Play (BackButton lies too far aside);
    // Tab walks on in reading order, Shift+Tab back.
    std::string focus = m.Play("0.02 key Down\n0.04 key Right\n0.06 key Left\n0.08 key Up\n"
                               "0.10 key Tab\n0.12 keydown Left Shift\n0.13 key Tab\n0.14 keyup Left Shift\n"
                               "0.2 key Return",
                               11);
    EXPECT_EQ(focus, "- Play Right Left Play Left Left Play Play Play Play");
    EXPECT_TRUE(m.Clicks.empty()); // moving focus presses nothing
    m.S.T.Step(2);
    EXPECT_EQ(m.Clicks, (std::map<std::string, int>{{"Play", 1}}));
    EXPECT_EQ(m.Focused(), "Play");
}

TEST(KeyControls, EscapePressesTheBackButtonAndArrowsOnMenusAreTaken) {
    Menu m;
    m.Play("0.02 key Down\n0.04 key Escape", 4);
    EXPECT_EQ(m.Clicks, (std::map<std::string, int>{{"BackButton", 1}}));
    // On a menu the arrow that moved focus is not seen as pressed by the rest of the frame.
    m.In().LoadScriptText("0.10 key Right", "right.txt");
    bool seen = false;
    for (int i = 0; i < 4; ++i) {
        m.S.T.Step();
        seen = seen || m.In().KeyDown("Right");
    }
    EXPECT_FALSE(seen);
}

// The way back is the button's WayBack; a name only counts for buttons that leave it at Guess.
TEST(KeyControls, EscapePressesTheButtonWhoseWayBackSaysSoBeforeAnyNameGuess) {
    struct Case {
        const char* Name;
        WayBack Field;
        const char* Pressed; // by Escape, "" for none
    };
    const Case cases[] = {
        {"Quit", WayBack::Back, "Quit"},             // the field, whatever the name
        {"Dismiss", WayBack::Cancel, "Dismiss"},     // a cancel goes before the BackButton
        {"Banner", WayBack::None, "BackButton"},     // not a way back: the guessed BackButton
        {"CancelDraw", WayBack::None, "BackButton"}, // None wins over a name that looks like one
        {"CancelOld", WayBack::Guess, "CancelOld"},  // old content: the name still says Cancel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Menu m;
        // Top right, a row above the BackButton: first in reading order.
        m.Button(c.Name, {330, 280})->Get<UIKitButton>()->WayBack = c.Field;
        m.Play("0.02 key Down\n0.04 key Escape", 4);
        EXPECT_EQ(m.Clicks, (std::map<std::string, int>{{c.Pressed, 1}}));
    }
}

TEST(KeyControls, AButtonMarkedAsNoWayBackIsLeftAloneByEscape) {
    Menu m;
    m.S.T.TheWorld.FindFirst<UIKitButton>()->WayBack = WayBack::None; // BackButton
    m.Play("0.02 key Down\n0.04 key Escape", 4);
    EXPECT_TRUE(m.Clicks.empty());
}

TEST(KeyControls, OnAMenuAFlickOfTheStickMovesFocusOncePerFlick) {
    Menu m;
    // Down shows the focus (Play); right, held for three frames, is one step (Right); back to
    // rest, then left: Left.
    EXPECT_EQ(
        m.Play("0.02 stick 0 1\n0.04 stick 0 0\n0.06 stick 0.9 0.1\n0.10 stick 0 0\n0.12 stick -1 0", 8),
        "- Play Play Right Right Right Right Left");
    EXPECT_FALSE(m.Nav->CursorShown());
}

TEST(KeyControls, AHeldArrowMovesOnAfterADelayThenAtAnInterval) {
    Menu m;
    // A row below the rest, R0 .. R4 from left to right.
    for (int i = 0; i < 5; ++i) {
        m.Button("R" + std::to_string(i), {-300.0f + 150.0f * static_cast<float>(i), -200.0f});
    }
    // Tab focuses the first in reading order (BackButton); Right, pressed at 0.05 s and held,
    // moves at once (Play), again 0.4 s later (Right), then every 0.1 s (R4, then nothing
    // further right).
    ASSERT_TRUE(m.In().LoadScriptText("0.0 key Tab\n0.05 keydown Right\n1.0 keyup Right", "held.txt"));
    auto focusAt = [&](double seconds) {
        while (m.S.T.TheWorld.GetTime().GameTime + 1e-9 < seconds) {
            m.S.T.Step();
        }
        return m.Focused();
    };
    EXPECT_EQ(focusAt(0.1), "Play");
    EXPECT_EQ(focusAt(0.4), "Play");
    EXPECT_EQ(focusAt(0.5), "Right");
    EXPECT_EQ(focusAt(0.6), "R4");
    EXPECT_EQ(focusAt(0.9), "R4");
}

TEST(KeyControls, AMouseMoveHidesTheFocusAndTheCursor) {
    Menu m;
    EXPECT_EQ(m.Play("0.02 key Down\n0.05 move 10 10", 4), "- Play - -");
    EXPECT_EQ(m.Play("0.10 keydown Left Shift\n0.10 keydown Up\n0.15 keyup Up\n0.15 keyup Left Shift", 4),
              "- - - -");
    EXPECT_TRUE(m.Nav->CursorShown());
    m.Play("0.16 move 20 20", 3); // frame 10
    EXPECT_FALSE(m.Nav->CursorShown());
}

TEST(KeyControls, AFocusedSliderMovesByATenthWithLeftAndRight) {
    Menu m;
    Object* track = m.S.Element("Volume", {200, 20}, {0, -200});
    track->Add<Image>();
    auto* slider = track->Add<Slider>();
    slider->SetValue(0.5f);
    m.Play("0.02 key Down\n0.04 key Down\n0.06 key Down\n0.08 key Right\n0.10 key Right\n0.12 key Left\n"
           "0.14 key Left\n0.16 key Left\n0.18 key Return", // Enter leaves a slider's value alone
           13);
    EXPECT_EQ(m.Focused(), "Volume");
    EXPECT_NEAR(slider->GetValue(), 0.4f, 1e-5f);
}

TEST(KeyControls, ShiftArrowsMoveTheCursorAndEnterHeldDragsIt) {
    Menu m;
    m.Nav->CursorSpeed = 600.0f; // 10 pixels a frame
    // From the middle of the screen (400, 300): Shift+Down held through 5 frames (released in the 6th), then
    // Enter held and Right for 3 frames.
    m.Play("0.0 keydown Left Shift\n0.0 keydown Down\n0.1 keyup Down\n0.1 keyup Left Shift\n"
           "0.15 keydown Return\n0.2 keydown Right\n0.25 keyup Right\n0.3 keyup Return",
           9);
    EXPECT_TRUE(m.Nav->CursorShown());
    EXPECT_EQ(m.In().PointerPosition(), Vec2(400.0f, 350.0f));
    EXPECT_TRUE(m.In().ButtonDown() || m.In().ButtonHeld());
    std::string button;
    for (int i = 0; i < 12; ++i) {
        m.S.T.Step();
        button += m.In().ButtonUp() ? 'U' : m.In().ButtonHeld() ? 'H' : '.';
    }
    EXPECT_EQ(button, "HHHHHHHHU...");
    EXPECT_EQ(m.In().PointerPosition(), Vec2(430.0f, 350.0f));
    EXPECT_TRUE(m.Clicks.empty()); // the press was on no button
}

// A drag with the cursor is seen as the pointer's: every frame the cursor travels while held
// is a drag message with that frame's motion, as a scratch card or a paint brush needs.
TEST(KeyControls, TheHeldCursorsTravelReachesTheDraggedElementEveryFrame) {
    Menu m;
    m.Nav->CursorSpeed = 600.0f;                         // 10 pixels a frame
    Object* pad = m.S.Element("Pad", {200, 40}, {0, 0}); // screen 300..500 x 280..320
    pad->Add<Image>();
    DragLog* log = pad->Add<DragLog>();
    // Shift+Left, held for one frame, shows the cursor and moves it from the middle (400, 300)
    // to (390, 300); Enter held presses there; Right held for 8 frames drags it to (470, 300).
    m.Play("0.0 keydown Left Shift\n0.0 keydown Left\n0.03 keyup Left\n0.03 keyup Left Shift\n"
           "0.1 keydown Return\n0.15 keydown Right\n0.28 keyup Right\n0.4 keyup Return",
           30);
    EXPECT_EQ(m.In().PointerPosition(), Vec2(470.0f, 300.0f));
    EXPECT_EQ(log->Begins, 1);
    EXPECT_EQ(log->Ends, 1);
    // The drag begins once the cursor is 10 pixels from the press: the first move. Each of the
    // eight frames is one message of 10 pixels right.
    EXPECT_EQ(log->Moves, std::vector<Vec2>(8, Vec2(10.0f, 0.0f)));
}

} // namespace
} // namespace pw
