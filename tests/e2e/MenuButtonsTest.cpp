// How the menus' buttons answer the player: their looks, the chosen language, the Quit button.
#include "e2e/DemoScene.h"

#include "game/story/RuntimePlatform.h"
#include "platform/uikit/ButtonLook.h"
#include "platform/uikit/UIKitButton.h"

#include <gtest/gtest.h>

#include <functional>

namespace pw::e2e {
namespace {

// Visits the root first, then its children depth first, and goes on below a button as well. It
// does not look at whether an object is active, so a caller that cares must filter, as the Quit
// button's test does.
void ForEachButton(Object& root, const std::function<void(Object&)>& fn) {
    if (root.Get<UIKitButton>() != nullptr) {
        fn(root);
    }
    for (const auto& child : root.Children()) {
        ForEachButton(*child, fn);
    }
}

TEST(MenuButtons, EveryButtonOfTheMenusHasAHoverAndPressedLook) {
    for (const char* scene : {"MainMenu", "LanguageSelection"}) {
        DemoScene demo(scene);
        int buttons = 0;
        for (Object* root : demo.W().Scenes().Active()->RootObjects()) {
            ForEachButton(*root, [&](Object& button) {
                ++buttons;
                EXPECT_NE(button.Get<ButtonLook>(), nullptr) << scene << ": " << button.Path();
            });
        }
        // Without this floor a scene in which the walk finds no button would pass, as the check
        // inside the walk would never run.
        EXPECT_GE(buttons, 2) << scene;
    }
}

TEST(MenuButtons, TheLanguageButtonsShowTheLanguageInUseAndFollowTheChoice) {
    DemoScene demo("MainMenu", "French");
    demo.T.Step(3);
    demo.Find("MenuCanvas/MainView/SettingsButton")->Get<UIKitButton>()->Click();
    demo.T.StepSeconds(0.5);
    auto* english = demo.Find("MenuCanvas/SettingsView/LanguageRow/LanguageEnglish")->Get<ButtonLook>();
    auto* french = demo.Find("MenuCanvas/SettingsView/LanguageRow/LanguageFrench")->Get<ButtonLook>();
    ASSERT_NE(english, nullptr);
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(french->State(), ButtonState::Chosen);
    EXPECT_EQ(english->State(), ButtonState::Normal);

    // French is the language the scene was started with, so this click makes the choice differ
    // from it; the marks must swap within two frames, before anything is confirmed.
    english->GetObject().Get<UIKitButton>()->Click();
    demo.T.Step(2);
    EXPECT_EQ(english->State(), ButtonState::Chosen);
    EXPECT_EQ(french->State(), ButtonState::Normal);

    // Cancel goes back to the stored language, and so does the mark.
    demo.Find("MenuCanvas/SettingsView/CancelButton")->Get<UIKitButton>()->Click();
    demo.T.StepSeconds(0.5);
    demo.Find("MenuCanvas/MainView/SettingsButton")->Get<UIKitButton>()->Click();
    demo.T.StepSeconds(0.5);
    EXPECT_EQ(french->State(), ButtonState::Chosen);
    EXPECT_EQ(english->State(), ButtonState::Normal);
}

TEST(MenuButtons, TheMainMenuQuitButtonEndsTheGameAndKeepsClearOfTheOtherButtons) {
    DemoScene demo("MainMenu");
    Object* quit = demo.Find("MenuCanvas/MainView/QuitButton");
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(quit->ActiveInHierarchy());
    Vec4 quitRect = demo.ScreenRect(*quit);
    EXPECT_TRUE(OnScreen(quitRect));
    // The walk covers the whole canvas, so inactive buttons are passed over, and so is the Quit
    // button, whose rectangle would overlap itself.
    ForEachButton(*demo.Find("MenuCanvas"), [&](Object& other) {
        if (&other != quit && other.ActiveInHierarchy()) {
            EXPECT_FALSE(Overlap(quitRect, demo.ScreenRect(other))) << other.Path();
        }
    });
    // Checked before the click too, so that the request seen afterwards can only come from the
    // button.
    EXPECT_FALSE(demo.W().QuitRequested());
    quit->Get<UIKitButton>()->Click();
    EXPECT_TRUE(demo.W().QuitRequested());
}

TEST(MenuButtons, TheBrowserBuildHasNoQuitButton) {
    // The override must be in place while the scene is built. It is cleared before the first
    // ASSERT, which could leave the test early and let the browser platform leak into later tests.
    game::SetPlatformOverride(game::RuntimePlatform::WebGLPlayer);
    DemoScene demo("MainMenu");
    game::SetPlatformOverride(std::nullopt);
    Object* quit = demo.Find("MenuCanvas/MainView/QuitButton");
    // The object must still exist: the browser build switches the button off and does not remove
    // it.
    ASSERT_NE(quit, nullptr);
    EXPECT_FALSE(quit->ActiveInHierarchy());
}

} // namespace
} // namespace pw::e2e
