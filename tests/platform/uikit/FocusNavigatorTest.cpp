/*
 * Checks keyboard-style focus over a small screen of widgets by passing actions straight to the
 * navigator, with no key input and no frames run. The widgets are made in the order the walk is
 * expected to follow, and listeners count the clicks and back requests that the actions cause.
 */
#include "platform/uikit/FocusNavigator.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"
#include "platform/uikit/UIKitButton.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

struct FocusScreen {
    FocusScreen() {
        Object* canvas = t.Make("Canvas");
        canvas->Add<Canvas>();
        screen = t.Make("Screen", canvas);
        screen->Add<UIRect>();
        navigator = screen->Add<FocusNavigator>();
        volume = Widget("Volume")->Add<Slider>();
        mode = Widget("Mode")->Add<Dropdown>();
        mode->AddOptions({"Full screen", "Windowed"});
        hidden = Widget("Hidden");
        hidden->Add<UIKitButton>();
        // Sits between Mode and Ok, so a walk that failed to skip inactive widgets would show its
        // name in the order.
        hidden->SetActive(false);
        ok = Widget("Ok")->Add<UIKitButton>();
        // The listeners capture this, so a FocusScreen must stay where it was built and not be
        // copied or moved.
        ok->ClickAction.AddListener([this](const std::vector<Value>&) { ++clicks; });
        navigator->OnBack.AddListener([this](const std::vector<Value>&) { ++backs; });
    }
    Object* Widget(const std::string& name) {
        Object* o = t.Make(name, screen);
        o->Add<UIRect>()->SetSizeDelta({200, 50});
        return o;
    }
    std::string FocusedName() const {
        return navigator->Focused() != nullptr ? navigator->Focused()->Name() : "";
    }
    test::TestWorld t;
    Object* screen = nullptr;
    FocusNavigator* navigator = nullptr;
    Slider* volume = nullptr;
    Dropdown* mode = nullptr;
    Object* hidden = nullptr;
    UIKitButton* ok = nullptr;
    int clicks = 0;
    int backs = 0;
};

TEST(FocusNavigator, TabAndArrowsWalkTheInteractableWidgetsInOrder) {
    FocusScreen s;
    EXPECT_EQ(s.FocusedName(), ""); // nothing until a key
    std::vector<std::string> order;
    // Three widgets can take focus, so the fourth step shows the wrap from Ok to Volume.
    for (int i = 0; i < 4; ++i) {
        s.navigator->HandleAction(FocusAction::Next);
        order.push_back(s.FocusedName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Volume", "Mode", "Ok", "Volume"}));
    // Up wraps the other way, from the first widget to the last.
    s.navigator->HandleAction(FocusAction::Up);
    EXPECT_EQ(s.FocusedName(), "Ok");
    s.navigator->HandleAction(FocusAction::Previous);
    EXPECT_EQ(s.FocusedName(), "Mode");
    ASSERT_NE(s.navigator->Focused()->Find("Focus Frame"), nullptr); // the player sees where it is
}

TEST(FocusNavigator, KeysAdjustSlidersAndDropDownsPressButtonsAndGoBack) {
    FocusScreen s;
    s.navigator->Focus(s.volume->GetObject().Parent()->Find("Volume"));
    s.navigator->HandleAction(FocusAction::Right);
    s.navigator->HandleAction(FocusAction::Right);
    // Two presses make 0.2, a step of 0.1 each from a start of 0.
    EXPECT_NEAR(s.volume->GetValue(), 0.2f, 1e-5f);
    s.navigator->HandleAction(FocusAction::Down);
    s.navigator->HandleAction(FocusAction::Right);
    EXPECT_EQ(s.mode->GetValue(), 1);
    // Press moves a drop-down on by one option: from index 1, the last of two, it wraps to 0.
    s.navigator->HandleAction(FocusAction::Press);
    EXPECT_EQ(s.mode->GetValue(), 0);
    s.navigator->HandleAction(FocusAction::Down);
    s.navigator->HandleAction(FocusAction::Press);
    EXPECT_EQ(s.clicks, 1);
    s.navigator->HandleAction(FocusAction::Back);
    EXPECT_EQ(s.backs, 1);
}

} // namespace
} // namespace pw
