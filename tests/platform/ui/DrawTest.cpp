// Real frames drawn headless and read back.
#include "UITestScene.h"

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

class UIDraw : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = &s.T.TheWorld.Get<Renderer>();
        ASSERT_TRUE(renderer->GetDisplay().OpenHeadless(200, 100));
        Object* cam = s.T.Make("Main Camera");
        cam->SetPosition({0, 0, -10});
        Camera* view = cam->Add<Camera>();
        view->IsMain = true;
        view->ClearColor = Color::Black();
        s.TheCanvas->ReferenceResolution = {200, 100};
    }
    Color Pixel(int x, int y) { return renderer->GetDisplay().ReadScreen()->GetPixel(x, y); }
    // The brightest red value in a block of columns of one row band.
    float MaxRed(int x0, int x1, int y0, int y1) {
        auto screen = renderer->GetDisplay().ReadScreen();
        float best = 0.0f;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                best = std::max(best, screen->GetPixel(x, y).r);
            }
        }
        return best;
    }

    test::UIScene s;
    Renderer* renderer = nullptr;
};

TEST_F(UIDraw, AnImageCoversItsRectangleOnScreen) {
    Object* box = s.Element("Box", {40, 20}, {-50, 0}); // screen x 30..70, y 40..60
    box->Add<Image>()->Color = Color(0, 1, 0, 1);
    s.T.Step();
    EXPECT_NEAR(Pixel(50, 50).g, 1.0f, 0.02f);
    EXPECT_NEAR(Pixel(25, 50).g, 0.0f, 0.02f);
    EXPECT_NEAR(Pixel(50, 35).g, 0.0f, 0.02f);
}

TEST_F(UIDraw, AWorldCanvasIsDrawnByTheCameraWhereItStands) {
    s.TheCanvas->RenderMode = CanvasMode::WorldSpace;
    s.Root->Get<UIRect>()->SetSizeDelta({100, 100});
    // 0.1 world units a canvas unit; the camera shows 10 pixels a world unit.
    s.Root->SetLocalScale({0.1f, 0.1f, 0.1f});
    s.Root->SetPosition({3.0f, 0.0f, 0.0f});
    s.Element("Dot", {20, 20})->Add<Image>()->Color = Color(0, 1, 0, 1);
    s.T.Step();
    EXPECT_NEAR(Pixel(130, 50).g, 1.0f, 0.02f);
    EXPECT_NEAR(Pixel(142, 50).g, 0.0f, 0.02f);
    EXPECT_NEAR(Pixel(100, 50).g, 0.0f, 0.02f);
}

TEST_F(UIDraw, CanvasGroupAlphaMultipliesDownTheHierarchy) {
    Object* outer = s.Element("Outer", {200, 100});
    outer->Add<CanvasGroup>()->Alpha = 0.5f;
    Object* half = s.Element("Half", {40, 40}, {-50, 0}, outer);
    half->Add<Image>()->Color = Color(1, 0, 0, 1);
    Object* inner = s.Element("Inner", {40, 40}, {50, 0}, outer);
    inner->Add<CanvasGroup>()->Alpha = 0.5f;
    inner->Add<Image>()->Color = Color(1, 0, 0, 1);
    s.T.Step();
    EXPECT_NEAR(Pixel(50, 50).r, 0.5f, 0.03f);
    EXPECT_NEAR(Pixel(150, 50).r, 0.25f, 0.03f);
}

TEST_F(UIDraw, ARichTextFieldShowsOnlyItsVisibleCharacters) {
    Object* o = s.Element("Field", {200, 100});
    auto* field = o->Add<RichText>();
    field->FontSize = 40;
    field->Color = Color(1, 0, 0, 1);
    field->Alignment = UIAlignment::MiddleLeft;
    field->SetText("HHHHHH");
    field->MaxVisibleCharacters = 2;
    s.T.Step();
    // Canvas x maps to screen x + 100; the third character starts at its pen.
    const TextLayout& layout = field->Layout();
    int split = static_cast<int>(layout.Chars[2].Pen.x + 100.0f);
    int end = static_cast<int>(layout.Chars[5].Pen.x + layout.Chars[5].Advance + 100.0f);
    EXPECT_GT(MaxRed(0, split, 30, 70), 0.8f);
    EXPECT_LT(MaxRed(split + 1, std::min(end, 200), 0, 100), 0.02f);
    field->MaxVisibleCharacters = 99999;
    s.T.Step();
    EXPECT_GT(MaxRed(split + 1, std::min(end, 200), 30, 70), 0.8f);
}

TEST_F(UIDraw, AnOpenDropdownListIsDrawnOverTheWidgetsAfterIt) {
    Object* box = s.Element("Choice", {60, 20}, {0, 30}); // screen y 10..30; rows at 30..50, 50..70
    auto* dropdown = box->Add<Dropdown>();
    dropdown->ItemHeight = 20.0f;
    dropdown->ListMargin = 0.0f;
    dropdown->ListColor = Color(0, 0, 1, 1);
    dropdown->ItemColor = Color(0, 1, 0, 1);
    dropdown->AddOptions({"A", "B"});
    // A later sibling, drawn after the drop-down, right where its list opens.
    s.Element("After", {200, 40}, {0, -10})->Add<Image>()->Color = Color(1, 0, 0, 1);
    dropdown->Show();
    s.T.Step();
    Color row = Pixel(75, 60); // the second row beside its label, over the red widget
    EXPECT_NEAR(row.g, 1.0f, 0.02f);
    EXPECT_NEAR(row.r, 0.0f, 0.02f);
    EXPECT_NEAR(Pixel(5, 60).r, 1.0f, 0.02f); // beside the list the widget still shows
}

} // namespace
} // namespace pw
