// Screen modes: what the screen offers and how a change reaches the drawn frame.
#include "RenderFixture.h"

#include "platform/core/ScreenSize.h"

#include <tuple>

namespace pw::test {
namespace {

// With no monitor to ask, the list holds just the opened size, which is also the current
// resolution.
TEST(ScreenModes, AHeadlessFrameOffersTheSizeItWasOpenedWith) {
    TestWorld w;
    Renderer& renderer = w.TheWorld.Get<Renderer>();
    ASSERT_TRUE(renderer.GetDisplay().OpenHeadless(320, 180));
    std::vector<Resolution> modes = renderer.GetDisplay().Resolutions();
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].Width, 320);
    EXPECT_EQ(modes[0].Height, 180);
    EXPECT_EQ(renderer.GetDisplay().CurrentResolution().Width, 320);
    EXPECT_FALSE(renderer.GetDisplay().IsFullScreen());
}

TEST(ScreenModes, OfferedModesComeInAscendingOrder) {
    TestWorld w;
    Renderer& renderer = w.TheWorld.Get<Renderer>();
    // Given out of order on purpose. The two 1920 x 1080 modes differ only in refresh rate, so 60
    // must come before 144.
    renderer.GetDisplay().OfferModes({{1920, 1080, 144}, {800, 600, 60}, {1920, 1080, 60}, {1280, 720, 60}});
    std::vector<std::tuple<int, int, int>> got;
    for (const Resolution& r : renderer.GetDisplay().Resolutions()) {
        got.emplace_back(r.Width, r.Height, r.RefreshRate);
    }
    std::vector<std::tuple<int, int, int>> expected = {
        {800, 600, 60}, {1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 144}};
    EXPECT_EQ(got, expected);
}

// The world's ScreenSize has to follow the display, or pointer positions would be measured against
// the old 100 x 100 frame.
TEST_F(RenderFixture, AChangedResolutionIsTheSizeOfTheNextFrameAndOfThePointerSpace) {
    ScreenSize& pointerSpace = w.TheWorld.Get<ScreenSize>();
    renderer->GetDisplay().SetResolution(64, 48, true);
    // Sizes are checked after a step, once a frame has been drawn at the new resolution.
    w.Step();
    auto screen = renderer->GetDisplay().ReadScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Width(), 64);
    EXPECT_EQ(screen->Height(), 48);
    EXPECT_TRUE(renderer->GetDisplay().IsFullScreen());
    EXPECT_EQ(pointerSpace.Width(), 64);
    EXPECT_EQ(pointerSpace.Height(), 48);

    renderer->GetDisplay().SetFullScreen(false);
    w.Step();
    EXPECT_FALSE(renderer->GetDisplay().IsFullScreen());
    EXPECT_EQ(renderer->GetDisplay().ReadScreen()->Width(), 64); // the size stays

    // Saving and loading again shows that the file has the changed size too, not the one the frame
    // was opened with.
    std::string file = MakeTempDir() + "/shot.png";
    ASSERT_TRUE(renderer->GetDisplay().SaveScreenshot(file));
    auto shot = Texture::LoadPng(file);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Width(), 64);
    EXPECT_EQ(shot->Height(), 48);
}

// The call is refused as a whole: the full-screen request that came with the bad size is dropped
// as well, and the frame keeps its width of 100.
TEST_F(RenderFixture, ASizeThatIsNotPositiveIsRefusedAndTheScreenStays) {
    renderer->GetDisplay().SetResolution(0, 10, true);
    EXPECT_TRUE(w.Log.Has(LogLevel::Error, "Renderer: resolution must be positive, got 0x10"));
    EXPECT_EQ(renderer->GetDisplay().Width(), 100);
    EXPECT_FALSE(renderer->GetDisplay().IsFullScreen());
}

} // namespace
} // namespace pw::test
