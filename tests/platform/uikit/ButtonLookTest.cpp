/*
 * Drives a button's look through scripted pointer input and checks both the state it reports and
 * the colour it leaves on the image. Each test builds its own scene, reads the resting colour
 * after the first frame, then sends actions that each run two frames before anything is checked.
 * Colours are compared with one another instead of with fixed shades, so the tests pin the order
 * of darkness and the return to rest.
 */
#include "platform/uikit/ButtonLook.h"

#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITestScene.h"
#include "platform/uikit/UIKitButton.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace pw {
namespace {

// A button of 200 x 80 at the canvas centre (screen 300..500 x 260..340) and a picture beside it.
struct LookScene {
    LookScene() {
        Object* o = ui.Element("Button", {200, 80});
        image = o->Add<Image>();
        // Half transparent, so a look that wrote a full alpha along with its shade would fail the
        // alpha check.
        image->Color = pw::Color(1.0f, 1.0f, 1.0f, 0.5f);
        o->Add<UIKitButton>();
        look = o->Add<ButtonLook>();
        ui.Element("Picture", {100, 100}, {-300, 0})->Add<Image>();
        input = &ui.T.TheWorld.Get<Input>();
        ui.T.Step();
    }
    // One input action, taking effect in the next frame, then that frame.
    void Act(const char* kind, float x, float y) {
        char line[96];
        std::snprintf(line, sizeof line, "%.6f %s %.1f %.1f\n", ui.T.Now(), kind, x, y);
        input->LoadScriptText(line, "test.txt");
        // Two frames, because the line is stamped with the current time and takes effect in the
        // frame after.
        ui.T.Step(2);
    }
    test::UIScene ui;
    Image* image = nullptr;
    ButtonLook* look = nullptr;
    Input* input = nullptr;
};

TEST(ButtonLook, HoverAndPressShadeTheButtonAndLeavingItRestoresItsColour) {
    LookScene s;
    const pw::Color rest = s.image->Color;
    EXPECT_EQ(s.look->State(), ButtonState::Normal);

    s.Act("move", 400, 300);
    EXPECT_EQ(s.look->State(), ButtonState::Hovered);
    float hovered = s.image->Color.r;
    EXPECT_LT(hovered, rest.r);
    EXPECT_FLOAT_EQ(s.image->Color.a, rest.a) << "the look leaves fades of the alpha alone";

    s.Act("down", 400, 300);
    EXPECT_EQ(s.look->State(), ButtonState::Pressed);
    EXPECT_LT(s.image->Color.r, hovered) << "held down is darker than hovered";

    s.Act("up", 400, 300);
    EXPECT_EQ(s.look->State(), ButtonState::Hovered);

    s.Act("move", 100, 300); // over the picture beside it
    EXPECT_EQ(s.look->State(), ButtonState::Normal);
    EXPECT_FLOAT_EQ(s.image->Color.r, rest.r);
    EXPECT_FLOAT_EQ(s.image->Color.g, rest.g);
    EXPECT_FLOAT_EQ(s.image->Color.b, rest.b);
}

TEST(ButtonLook, APressThatSlidesOffTheButtonNoLongerLooksPressed) {
    LookScene s;
    s.Act("down", 400, 300);
    EXPECT_EQ(s.look->State(), ButtonState::Pressed);
    // The point (700, 100) lies outside both the button and the picture, which spans x 50..150,
    // and the pointer is still held down here.
    s.Act("move", 700, 100);
    EXPECT_EQ(s.look->State(), ButtonState::Normal);
    s.Act("up", 700, 100);
    EXPECT_EQ(s.look->State(), ButtonState::Normal);
}

TEST(ButtonLook, TheChosenButtonKeepsItsOwnColourUntilItIsNoLongerChosen) {
    LookScene s;
    const pw::Color rest = s.image->Color;
    s.look->SetChosen(true);
    s.ui.T.Step();
    EXPECT_EQ(s.look->State(), ButtonState::Chosen);
    pw::Color chosen = s.image->Color;
    EXPECT_NE(chosen.b, rest.b);

    s.Act("move", 400, 300);
    EXPECT_EQ(s.look->State(), ButtonState::Hovered);
    EXPECT_LT(s.image->Color.b, chosen.b) << "hovering darkens the chosen colour";
    s.Act("move", 700, 100);
    // Leaving returns to the chosen colour, not the resting one, since the button is still chosen.
    EXPECT_FLOAT_EQ(s.image->Color.b, chosen.b);

    s.look->SetChosen(false);
    s.ui.T.Step();
    EXPECT_EQ(s.look->State(), ButtonState::Normal);
    EXPECT_FLOAT_EQ(s.image->Color.b, rest.b);
}

TEST(ButtonLook, AButtonHiddenWhileHoveredComesBackAtRest) {
    LookScene s;
    const pw::Color rest = s.image->Color;
    s.Act("move", 400, 300);
    ASSERT_EQ(s.look->State(), ButtonState::Hovered);
    s.image->GetObject().SetActive(false);
    // No frame runs after the hiding, so the colour has to be restored during SetActive itself.
    EXPECT_FLOAT_EQ(s.image->Color.r, rest.r);
}

} // namespace
} // namespace pw
