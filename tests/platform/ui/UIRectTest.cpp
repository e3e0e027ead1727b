/*
 * Checks how anchors, pivot, size delta and anchored position combine into an element's rectangle
 * and local position, and how screen points map back into it. Elements hang under an 800 x 600
 * canvas whose origin is its centre, so its edges lie at plus or minus 400 and 300. After a parent
 * is resized, UpdateLayout runs before the child's position is read.
 */
#include "UITestScene.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(UIRect, FixedAnchorsKeepTheSizeAndPlaceThePivot) {
    test::UIScene s;
    Object* box = s.Element("Box", {200, 100}, {50, -20});
    auto* rect = box->Get<UIRect>();
    rect->SetPivot({0.0f, 1.0f});
    // The rectangle is measured from the pivot: X is -0 * 200 = 0 and Y is -1 * 100 = -100.
    RectArea r = rect->GetRect();
    EXPECT_FLOAT_EQ(r.X, 0.0f);
    EXPECT_FLOAT_EQ(r.Y, -100.0f);
    EXPECT_FLOAT_EQ(r.Width, 200.0f);
    EXPECT_FLOAT_EQ(r.Height, 100.0f);
    // The pivot sits at the anchored position from the parent's centre.
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(box->LocalPosition().y, -20.0f);
}

TEST(UIRect, StretchedAnchorsFollowTheParentsSize) {
    test::UIScene s;
    Object* panel = s.Element("Panel", {400, 200});
    Object* bar = s.Element("Bar", {-20, 10}, {0, 0}, panel);
    auto* rect = bar->Get<UIRect>();
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    // On a stretched axis the size delta is added to the anchor span: 400 - 20 = 380. The vertical
    // anchors coincide, so the height is the delta alone, 10.
    EXPECT_FLOAT_EQ(rect->Width(), 380.0f);
    EXPECT_FLOAT_EQ(rect->Height(), 10.0f);
    EXPECT_FLOAT_EQ(bar->LocalPosition().y, 100.0f); // the parent's top edge
    panel->Get<UIRect>()->SetSizeDelta({600, 300});
    s.TheCanvas->UpdateLayout();
    EXPECT_FLOAT_EQ(rect->Width(), 580.0f);
    EXPECT_FLOAT_EQ(bar->LocalPosition().y, 150.0f);
}

TEST(UIRect, SetSizeGivesTheResultingSizeWhateverTheAnchors) {
    test::UIScene s;
    Object* panel = s.Element("Panel", {400, 200});
    auto* rect = s.Element("Fill", {0, 0}, {0, 0}, panel)->Get<UIRect>();
    rect->SetAnchors({0.0f, 0.0f}, {0.5f, 1.0f});
    // Axis 0 is the width. The anchors already span half of the panel's 400, so a width of 300
    // leaves a size delta of 100.
    rect->SetSize(0, 300.0f);
    EXPECT_FLOAT_EQ(rect->Width(), 300.0f);
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, 100.0f);
}

TEST(UIRect, AMoveOfTheObjectIsReadBackAsTheAnchoredPosition) {
    test::UIScene s;
    Object* box = s.Element("Box", {10, 10}, {0, 0});
    auto* rect = box->Get<UIRect>();
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f}); // reference point: the canvas's lower-left corner
    box->SetLocalPosition({-390.0f, -280.0f, 0.0f});
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 20.0f);
    // Layout has to keep the moved position; writing back the anchored position from before the
    // move would undo it.
    s.TheCanvas->UpdateLayout();
    EXPECT_FLOAT_EQ(box->LocalPosition().x, -390.0f);
}

TEST(UIRect, ScreenPointsMapIntoTheRectanglesLocalSpace) {
    test::UIScene s;
    Object* box = s.Element("Box", {100, 50}, {100, 100});
    box->SetLocalScale({2.0f, 2.0f, 1.0f});
    auto* rect = box->Get<UIRect>();
    Vec2 local;
    // Screen (500, 200) is canvas (100, 100): the box's pivot.
    ASSERT_TRUE(rect->ScreenPointToLocal({500, 200}, nullptr, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-4f);
    EXPECT_NEAR(local.y, 0.0f, 1e-4f);
    // 40 pixels right and 20 up are 20 and 10 local units at scale 2.
    ASSERT_TRUE(rect->ScreenPointToLocal({540, 180}, nullptr, local));
    EXPECT_NEAR(local.x, 20.0f, 1e-4f);
    EXPECT_NEAR(local.y, 10.0f, 1e-4f);
    // Half the width is 50 local units, or 100 pixels at scale 2, so the right edge is at screen x
    // 600.
    EXPECT_TRUE(rect->ContainsScreenPoint({590, 200}));
    EXPECT_FALSE(rect->ContainsScreenPoint({610, 200}));
}

TEST(UIRect, AnElementOutsideACanvasCannotMapScreenPoints) {
    test::TestWorld t;
    auto* rect = t.Make("Loose")->Add<UIRect>();
    Vec2 local;
    EXPECT_FALSE(rect->ScreenPointToLocal({0, 0}, nullptr, local));
}

TEST(Canvas, ScaleBlendsWidthAndHeightFits) {
    test::UIScene s;
    // No window: the screen is the reference size, scale 1.
    EXPECT_FLOAT_EQ(s.TheCanvas->ScaleFactor(), 1.0f);
    RectArea r = s.TheCanvas->GetRect();
    EXPECT_FLOAT_EQ(r.Width, 800.0f);
    EXPECT_FLOAT_EQ(r.X, -400.0f);
    s.TheCanvas->RenderMode = CanvasMode::WorldSpace;
    EXPECT_FLOAT_EQ(s.TheCanvas->ScaleFactor(), 1.0f);
    // In world space the canvas takes its size from its own rectangle instead of the reference
    // resolution.
    s.Root->Get<UIRect>()->SetSizeDelta({30, 20});
    EXPECT_FLOAT_EQ(s.TheCanvas->GetRect().Width, 30.0f);
}

} // namespace
} // namespace pw
