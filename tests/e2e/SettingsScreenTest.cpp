// The demo's settings screen as a player meets it.
#include "e2e/DemoScene.h"

#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

namespace pw::e2e {
namespace {

TEST(SettingsScreen, TheVolumeSliderShowsItsValueWithinItsTrack) {
    DemoScene demo("MainMenu");
    Object* track = demo.Find("MenuCanvas/SettingsView/VolumeRow/Slider");
    Object* card = demo.Find("MenuCanvas/SettingsView");
    ASSERT_NE(track, nullptr);
    auto* slider = track->Get<Slider>();
    ASSERT_NE(slider, nullptr);
    for (float value : {0.0f, 0.5f, 0.8f, 0.95f, 1.0f}) {
        SCOPED_TRACE(value);
        slider->SetValue(value);
        Vec4 bar = demo.ScreenRect(*track);
        Vec4 fill = demo.ScreenRect(*slider->FillRect->GetObject().Parent()->Find("Fill"));
        Vec4 handle = demo.ScreenRect(slider->HandleRect->GetObject());
        Vec4 box = demo.ScreenRect(*card);
        // The fill runs inside the track, as far as the value.
        EXPECT_GE(fill.x, bar.x);
        EXPECT_LE(fill.x + fill.z, bar.x + bar.z);
        EXPECT_GE(fill.y, bar.y);
        EXPECT_LE(fill.y + fill.w, bar.y + bar.w);
        EXPECT_NEAR(fill.z / bar.z, value, 0.03f);
        // The handle stays on the track and covers the fill's end.
        EXPECT_GE(handle.x, bar.x);
        EXPECT_LE(handle.x + handle.z, bar.x + bar.z);
        EXPECT_LE(handle.x, fill.x + fill.z);
        EXPECT_GE(handle.x + handle.z, fill.x + fill.z);
        EXPECT_LE(fill.x + fill.z, box.x + box.z);
    }
}

} // namespace
} // namespace pw::e2e
