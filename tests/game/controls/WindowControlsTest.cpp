// The window's keys and focus: the full-screen switch and the pause while the window is away.
#include "game/controls/WindowControls.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/Renderer.h"
#include "platform/sound/SoundEngine.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(WindowControls, AltEnterAndF11SwitchFullScreenAndOtherKeysPassToTheGame) {
    test::TestWorld t;
    auto& window = t.TheWorld.Get<game::WindowControls>();
    Renderer& renderer = t.TheWorld.Get<Renderer>();
    ASSERT_FALSE(renderer.GetDisplay().IsFullScreen());
    EXPECT_FALSE(window.OnKey("Return", false)); // Enter alone is the game's
    EXPECT_FALSE(window.OnKey("F10", true));
    EXPECT_FALSE(renderer.GetDisplay().IsFullScreen());
    EXPECT_TRUE(window.OnKey("Return", true));
    EXPECT_TRUE(renderer.GetDisplay().IsFullScreen());
    EXPECT_EQ(t.TheWorld.Settings().GetInt("Fullscreen", -1), 1);
    EXPECT_TRUE(window.OnKey("F11", false));
    EXPECT_FALSE(renderer.GetDisplay().IsFullScreen());
    EXPECT_EQ(t.TheWorld.Settings().GetInt("Fullscreen", -1), 0);
}

// The browser's Esc takes the page out of full screen without the game asking: the setting
// follows, so the next start and the settings screen do not take the page for full screen.
TEST(WindowControls, FullScreenLeftByTheWindowIsStoredAsTheSwitchStoresIt) {
    test::TestWorld t;
    auto& window = t.TheWorld.Get<game::WindowControls>();
    ASSERT_TRUE(window.OnKey("F11", false));
    ASSERT_EQ(t.TheWorld.Settings().GetInt("Fullscreen", -1), 1);
    window.OnFullScreenChanged(false);
    EXPECT_EQ(t.TheWorld.Settings().GetInt("Fullscreen", -1), 0);
    window.OnFullScreenChanged(true);
    EXPECT_EQ(t.TheWorld.Settings().GetInt("Fullscreen", -1), 1);
    // A page opened with full screen stored stays windowed until the player asks.
    window.OnFullScreenHeldBack();
    EXPECT_EQ(t.TheWorld.Settings().GetInt("Fullscreen", -1), 0);
}

TEST(WindowControls, LosingFocusStopsGameTimeAndSoundUntilFocusComesBack) {
    test::TestWorld t;
    SoundEngine& sound = t.TheWorld.Get<SoundEngine>();
    sound.OpenNullDevice();
    auto& window = t.TheWorld.Get<game::WindowControls>();
    t.TheWorld.GetTime().TimeScale = 0.5; // the game's own slow motion
    t.Step(6);
    const double game = t.TheWorld.GetTime().GameTime;
    const std::int64_t mixed = sound.MixedFrames();
    ASSERT_GT(mixed, 0);

    window.OnFocusLost();
    window.OnFocusLost(); // twice is once
    t.Step(30);
    EXPECT_TRUE(window.PausedForFocus());
    EXPECT_DOUBLE_EQ(t.TheWorld.GetTime().GameTime, game);
    EXPECT_EQ(sound.MixedFrames(), mixed);

    window.OnFocusGained();
    t.Step(6);
    EXPECT_DOUBLE_EQ(t.TheWorld.GetTime().TimeScale, 0.5);
    EXPECT_NEAR(t.TheWorld.GetTime().GameTime, game + 6.0 / 60.0 * 0.5, 1e-9);
    EXPECT_EQ(sound.MixedFrames(), mixed + 6 * 800); // 1/60 s at 48000 Hz a frame
}

} // namespace
} // namespace pw
