/*
 * Checks that a UI element stays over a world-space panel as the camera pans. The screen and the
 * canvas share one size, so a canvas unit equals a pixel and the expected offsets follow directly
 * from the camera's scale.
 */
#include "game/story/PanelFollower.h"

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

TEST(PanelFollower, KeepsItsElementOverThePanelWhileTheViewPans) {
    pw::test::TestWorld t;
    ASSERT_TRUE(t.TheWorld.Get<Display>().OpenHeadless(160, 90));
    Object* view = t.Make("View");
    view->SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = view->Add<Camera>();
    camera->IsMain = true;
    camera->OrthographicSize = 4.5f; // 10 pixels a unit on a 160 x 90 screen
    Object* panel = t.Make("Panel");
    panel->SetPosition({18.0f, 0.0f, 0.0f});
    Object* canvasObject = t.Make("Bubbles");
    auto* canvas = canvasObject->Add<Canvas>();
    canvas->ReferenceResolution = {160.0f, 90.0f};
    Object* group = t.Make("Panel1", canvasObject);
    auto* rect = group->Add<UIRect>();
    group->Add<PanelFollower>()->Panel = Ref<Object>(panel);

    struct Case {
        float ViewX;
        float Expected; // canvas units
    };
    // The offset is the panel's distance from the view times 10: with the panel at 18 and the view
    // at 9, that is 90. The last case gives 180, past the half width of 80, so the position must
    // not be clamped to the screen.
    for (const Case& c : {Case{18.0f, 0.0f}, Case{9.0f, 90.0f}, Case{0.0f, 180.0f}}) {
        SCOPED_TRACE(c.ViewX);
        view->SetPosition({c.ViewX, 0.0f, -10.0f});
        t.Step();
        EXPECT_NEAR(rect->AnchoredPosition().x, c.Expected, 0.01f);
        EXPECT_NEAR(rect->AnchoredPosition().y, 0.0f, 0.01f);
    }
}

} // namespace
} // namespace pw::game
