// Every text a returning player sees speaks the stored language.
#include "e2e/DemoScene.h"

#include "platform/loc/Localization.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/TextBase.h"

#include <gtest/gtest.h>

namespace pw::e2e {
namespace {

// An object that is not found and one without a TextBase both give "(missing <path>)", so a failed
// comparison names the path instead of the test crashing on a null pointer.
std::string TextOf(DemoScene& demo, const std::string& path) {
    Object* o = demo.Find(path);
    TextBase* text = o != nullptr ? o->Get<TextBase>() : nullptr;
    return text != nullptr ? text->GetText() : "(missing " + path + ")";
}

TEST(DemoTexts, TheBootScreenSpeaksTheStoredLanguage) {
    DemoScene demo("StartScreen", "French");
    EXPECT_EQ(TextOf(demo, "BootCanvas/Subtitle"), "On prépare le papier…");
}

TEST(DemoTexts, TheFullScreenChoicesAreTranslatedAndFollowTheLanguage) {
    DemoScene demo("MainMenu", "French");
    demo.Find("MenuCanvas/SettingsView")->SetActive(true);
    demo.T.Step();
    auto* dropdown = demo.Find("MenuCanvas/SettingsView/FullscreenRow/Dropdown")->Get<Dropdown>();
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->Options, (std::vector<std::string>{"Plein écran", "Fenêtré"}));
    // Index 1 is the second option. The selection is not touched again, so the same index must
    // read "Windowed" once the language is English.
    dropdown->SetValue(1);
    EXPECT_EQ(dropdown->CaptionText->GetText(), "Fenêtré");
    demo.W().Get<Localization>().SetCurrentLanguage("English");
    // The check comes a frame after the switch, so the caption need not change inside the call
    // itself.
    demo.T.Step();
    EXPECT_EQ(dropdown->CaptionText->GetText(), "Windowed");
}

} // namespace
} // namespace pw::e2e
