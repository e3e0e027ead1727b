/*
 * Casts rays at screen points into a small UI scene and checks which objects are hit and in what
 * order. Elements are centred on the screen's middle, (400, 300), and later siblings lie in front
 * of earlier ones. Most tests ask the UI raycaster itself; the last goes through the pointer
 * dispatcher.
 */
#include "UITestScene.h"

#include "platform/input/PointerDispatcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRaycaster.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// Keeps the order of the hits and any repeats, since the tests depend on both.
std::vector<Object*> TargetsAt(test::UIScene& s, Vec2 screen) {
    std::vector<PointerHit> hits;
    s.T.TheWorld.Get<UIRaycaster>().Raycast(screen, hits);
    std::vector<Object*> out;
    for (const PointerHit& h : hits) {
        out.push_back(h.Target);
    }
    return out;
}

TEST(UIRaycaster, FindsTheTopmostGraphicFirst) {
    test::UIScene s;
    Object* back = s.Element("Back", {400, 400});
    back->Add<Image>();
    Object* front = s.Element("Front", {100, 100});
    front->Add<Image>();
    EXPECT_EQ(TargetsAt(s, {400, 300}), (std::vector<Object*>{front, back}));
    // The front panel ends at x 450 and the back one at 600, so this point meets only the back.
    EXPECT_EQ(TargetsAt(s, {550, 300}), (std::vector<Object*>{back}));
    EXPECT_TRUE(TargetsAt(s, {790, 10}).empty());
}

// All four cover the same area, so each of the later three would show up in the result if its
// reason for being skipped failed.
TEST(UIRaycaster, SkipsGraphicsThatAreNoTargetOrUnderAGroupThatLetsRaysThrough) {
    test::UIScene s;
    Object* back = s.Element("Back", {400, 400});
    back->Add<Image>();
    Object* overlay = s.Element("Overlay", {400, 400});
    overlay->Add<Image>()->RaycastTarget = false;
    Object* faded = s.Element("Faded", {400, 400});
    faded->Add<Image>();
    faded->Add<CanvasGroup>()->BlocksRaycasts = false;
    Object* off = s.Element("Off", {400, 400});
    off->Add<Image>();
    off->SetActive(false);
    EXPECT_EQ(TargetsAt(s, {400, 300}), (std::vector<Object*>{back}));
}

TEST(UIRaycaster, APressOnAButtonsLabelGoesToTheButton) {
    test::UIScene s;
    Object* button = s.Element("Play", {200, 80});
    button->Add<Image>();
    button->Add<Button>();
    Object* label = s.Element("Label", {200, 80}, {0, 0}, button);
    label->Add<Text>()->SetText("Play");
    auto targets = TargetsAt(s, {400, 300});
    // The label's text and the button's own image are both hit, and each hit names the button as
    // its target.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], button);
    EXPECT_EQ(targets[1], button);
}

TEST(UIRaycaster, ComesBeforeTheSceneInTheDispatchersOrder) {
    test::UIScene s;
    Object* panel = s.Element("Panel", {100, 100});
    panel->Add<Image>();
    auto targets = s.T.TheWorld.Get<PointerDispatcher>().TargetsAt({400, 300});
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets[0].Target, panel);
}

} // namespace
} // namespace pw
