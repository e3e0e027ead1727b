// The scene-surviving overlay (in-game menu button, loading indicator) over the demo's scenes.
#include "e2e/DemoScene.h"

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace pw::e2e {
namespace {

// The screen rectangle (x, y, width, height) a panel's ink covers through the main camera. The
// panel pictures leave 10 of their 800 x 450 pixels blank around the frame, and the frame's
// outline with its wobble reaches about 4 of them.
Vec4 PanelOnScreen(DemoScene& demo, const std::string& panel) {
    auto* art = demo.Find(panel + "/Art")->Get<SpriteRenderer>();
    const Camera* camera = Camera::Main(demo.W());
    auto bounds = art->GetBounds();
    Vec3 a = camera->WorldToScreen(bounds.Min);
    Vec3 b = camera->WorldToScreen(bounds.Max);
    Vec4 r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    float insetX = r.z * 6.0f / 800.0f;
    float insetY = r.w * 6.0f / 450.0f;
    return {r.x + insetX, r.y + insetY, r.z - 2.0f * insetX, r.w - 2.0f * insetY};
}

TEST(DemoOverlay, TheInGameMenuButtonHidesInTheMainMenuAndKeepsClearOfThePanels) {
    DemoScene demo("MainMenu");
    demo.T.Step(5);
    Object* button = demo.Find("MenuController/Overlay/InGameMenu/BackButton");
    Object* loading = demo.Find("MenuController/Overlay/LoadingIndicator");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(button->ActiveInHierarchy());

    // Every chapter frames its panels alike; the first one stands for them.
    demo.W().Scenes().LoadNow("Chapter1", LoadMode::Single);
    demo.T.Step(5);
    EXPECT_TRUE(button->ActiveInHierarchy());
    Vec4 panel = PanelOnScreen(demo, "Panels/Panel0");
    Vec4 buttonRect = demo.ScreenRect(*button);
    Vec4 loadingRect = demo.ScreenRect(*loading);
    EXPECT_TRUE(OnScreen(buttonRect));
    EXPECT_TRUE(OnScreen(loadingRect));
    EXPECT_FALSE(Overlap(buttonRect, panel));
    EXPECT_FALSE(Overlap(loadingRect, panel));
}

} // namespace
} // namespace pw::e2e
