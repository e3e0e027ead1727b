/*
 * Loads a settings screen from JSON into a test world and drives it as a player would. The scene
 * is written to the content directory, listed and loaded, and one step then lets its components
 * start. Setting a widget's value raises its change event, which reaches the settings through
 * ChangeSettings and takes effect at once. The SettingsConfirmed event afterwards puts the choices
 * in the store.
 */
#include "SettingsRig.h"

#include "game/settings/ResolutionDropdown.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

using test::SettingsRig;

// A settings screen as scene data writes it: the manager, a volume slider wired through the
// panel's ChangeSettings by name, and full-screen and resolution drop-downs wired through
// their own.
const char* SettingsScene = R"({"objects": [
  {"name": "Settings", "components": [
    {"type": "SettingsManager", "DefaultVolume": 0.5, "DefaultLanguage": "German"}]},
  {"name": "Screen", "id": "screen", "components": [{"type": "ChangeSettings"}], "children": [
    {"name": "Volume", "components": [
      {"type": "Slider", "OnValueChanged": [
        {"target": "#screen", "type": "ChangeSettings", "method": "ChangeVolume", "args": ["Volume"]}]},
      {"type": "InitSlider"}]},
    {"name": "Fullscreen", "id": "fullscreen", "components": [
      {"type": "Dropdown", "Options": ["Full screen", "Windowed"], "OnValueChanged": [
        {"target": "#fullscreen", "type": "ChangeSettings", "method": "ChangeFullscreen"}]},
      {"type": "ChangeSettings"},
      {"type": "FullscreenDropdown"}]},
    {"name": "Resolution", "id": "resolution", "components": [
      {"type": "Dropdown", "OnValueChanged": [
        {"target": "#resolution", "type": "ChangeSettings", "method": "ChangeResolution"}]},
      {"type": "ChangeSettings"},
      {"type": "ResolutionDropdown"}]}]}]})";

TEST(SettingsScene, AScreenFromSceneDataAppliesAndStoresThePlayersChoices) {
    SettingsRig r;
    // The name Settings ties the file, the build list and the LoadNow call together, so a rename
    // has to touch all three.
    pw::test::WriteFile(r.W().Options().ContentDir + "/scenes/Settings.json", SettingsScene);
    r.W().Scenes().SetBuildList({"Settings"});
    ASSERT_NE(r.W().Scenes().LoadNow("Settings"), nullptr);
    r.t.Step();
    ASSERT_EQ(r.t.Log.Count(LogLevel::Error), 0);

    Object* screen = r.W().FindObject("Screen");
    ASSERT_NE(screen, nullptr);
    auto* slider = screen->Find("Volume")->Get<Slider>();
    auto* fullscreen = screen->Find("Fullscreen")->Get<Dropdown>();
    auto* resolution = screen->Find("Resolution")->Get<Dropdown>();
    EXPECT_EQ(r.Language(), "German");
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    // First run: stored windowed, though the default resolution went full screen.
    EXPECT_EQ(fullscreen->GetValue(), 1);
    // The rig offers seven modes, but 1920x1080 comes at both 60 and 144 Hz and gets one entry,
    // which leaves six.
    EXPECT_EQ(resolution->Options.size(), 6u);
    EXPECT_EQ(resolution->GetValue(), 5);
    EXPECT_EQ(screen->Find("Resolution")->Get<ResolutionDropdown>()->dropdown.Get(), resolution);

    slider->SetValue(0.2f);
    fullscreen->SetValue(0);
    // Index 1 is 1024x768 in the rig's list, hence the width checked below.
    resolution->SetValue(1);
    EXPECT_FLOAT_EQ(r.Volume(), 0.2f);
    EXPECT_TRUE(r.Screen().IsFullScreen());
    EXPECT_EQ(r.Screen().Width(), 1024);

    r.Send("SettingsConfirmed");
    EXPECT_FLOAT_EQ(r.Store().GetFloat("VolumeLevel"), 0.2f);
    // The stored flag runs opposite to the option index: option 0, Full screen, is stored as 1.
    EXPECT_EQ(r.Store().GetInt("Fullscreen"), 1);
    EXPECT_EQ(r.Store().GetInt("Resolution"), 1);
    EXPECT_EQ(r.t.Log.Count(LogLevel::Error), 0);
}

} // namespace
} // namespace pw::game
