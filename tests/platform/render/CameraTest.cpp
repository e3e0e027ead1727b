/*
 * Checks cameras in two ways: by converting points between world and screen, and by drawing a
 * frame and reading its pixels back. The tests share the fixture's world, main camera and
 * renderer; they set up cameras and sprites first, since w.Step() draws what is there by then. At
 * 10 pixels a unit, with the world's origin at pixel (50, 50), the expected pixels can be worked
 * out by hand.
 */
#include "RenderFixture.h"

using namespace pw;

using CameraDrawing = test::RenderFixture;

namespace {
const Color kRed(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);
} // namespace

TEST_F(CameraDrawing, ConvertsBetweenScreenAndWorld) {
    cameraObject->SetPosition({3.0f, -1.0f, -10.0f});
    // 100 x 100 pixels over 10 units: the camera's position is the centre pixel, y grows down.
    Vec3 s = camera->WorldToScreen({4.0f, 1.0f, 0.0f});
    // The point lies 1 unit right of the camera and 2 above it: 50 + 1 * 10 = 60 and 50 - 2 * 10 =
    // 30. z is the distance from the camera, 0 - (-10) = 10, so ScreenToWorld needs that 10 to get
    // back to world z 0.
    EXPECT_NEAR(s.x, 60.0f, 1e-3);
    EXPECT_NEAR(s.y, 30.0f, 1e-3);
    EXPECT_NEAR(s.z, 10.0f, 1e-3);
    Vec3 back = camera->ScreenToWorld({60.0f, 30.0f, 10.0f});
    EXPECT_NEAR(back.x, 4.0f, 1e-3);
    EXPECT_NEAR(back.y, 1.0f, 1e-3);
    EXPECT_NEAR(back.z, 0.0f, 1e-3);
    Ray ray = camera->ScreenPointToRay({0.0f, 100.0f});
    EXPECT_NEAR(ray.Origin.x, -2.0f, 1e-3);
    EXPECT_NEAR(ray.Origin.y, -6.0f, 1e-3);
    EXPECT_NEAR(ray.Direction.z, 1.0f, 1e-4);
}

TEST_F(CameraDrawing, ConvertsWithinItsViewport) {
    camera->ViewportRect = {0.5f, 0.0f, 0.5f, 0.5f}; // bottom-right quarter, 50 x 50 pixels
    Vec4 rect = camera->PixelRect();
    // The viewport counts y from the bottom and the pixel rectangle from the top, so y 0 with
    // height 0.5 begins at row 50.
    EXPECT_EQ(Vec4(50.0f, 50.0f, 50.0f, 50.0f), rect);
    Vec3 s = camera->WorldToScreen({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(s.x, 75.0f, 1e-3);
    EXPECT_NEAR(s.y, 75.0f, 1e-3);
    // Half the height shows the same 10 units, so one unit is 5 pixels here.
    Vec3 p = camera->ScreenToWorld({80.0f, 70.0f, 0.0f});
    EXPECT_NEAR(p.x, 1.0f, 1e-3);
    EXPECT_NEAR(p.y, 1.0f, 1e-3);
}

TEST_F(CameraDrawing, FindsTheCameraMarkedMain) {
    Object* other = w.Make("Other");
    other->Add<Camera>();
    EXPECT_EQ(camera, Camera::Main(w.TheWorld));
    // The second camera was not marked, and it does not step in when the marked one is disabled.
    camera->SetEnabled(false);
    EXPECT_EQ(nullptr, Camera::Main(w.TheWorld));
}

TEST_F(CameraDrawing, DrawsOnlyInsideItsViewport) {
    camera->ViewportRect = {0.5f, 0.0f, 0.5f, 1.0f};
    camera->ClearColor = kBlue;
    AddSprite("Big", kRed, {0, 0, 0}, 40.0f);
    w.Step();
    EXPECT_TRUE(Near(Pixel(25, 50), Color::Black()));
    EXPECT_TRUE(Near(Pixel(75, 50), kRed));
}

TEST_F(CameraDrawing, LaterDepthDrawsOverEarlierAndCullsByLayer) {
    Object* o = w.Make("Overlay Camera");
    o->SetPosition({0, 0, -10});
    auto* overlay = o->Add<Camera>();
    overlay->Depth = 1.0f;
    // A clear here would wipe out the red square that the main camera has already drawn.
    overlay->Clear = CameraClear::Nothing;
    overlay->CullingMask = 1u << 5;
    camera->CullingMask = ~(1u << 5);
    auto* low = AddSprite("OnDefault", kRed, {-2, 0, 0}, 2.0f);
    auto* high = AddSprite("OnFive", kBlue, {2, 0, 0}, 2.0f);
    high->GetObject().SetLayer(5);
    w.Step();
    EXPECT_TRUE(Near(Pixel(30, 50), kRed));  // main camera only
    EXPECT_TRUE(Near(Pixel(70, 50), kBlue)); // overlay camera only
    overlay->CullingMask = 0;
    w.Step();
    EXPECT_TRUE(Near(Pixel(70, 50), Color::Black()));
    (void)low;
}

TEST_F(CameraDrawing, SkipsItemsOutsideItsDepthRange) {
    camera->Near = 0.0f;
    camera->Far = 20.0f;
    // The camera stands at z -10, so this sprite's depth is -11 + 10 = -1, just under Near.
    AddSprite("Behind", kRed, {0, 0, -11.0f}, 2.0f);
    w.Step();
    EXPECT_TRUE(Near(Pixel(50, 50), Color::Black()));
}

TEST_F(CameraDrawing, DrawsIntoItsTargetTextureInsteadOfTheScreen) {
    auto target = RenderTexture::Create(20, 20);
    camera->TargetTexture = target;
    camera->ClearColor = kBlue;
    AddSprite("Red", kRed, {0, 0, 0}, 2.0f); // 4 x 4 pixels in the middle of a 20 x 20 target
    w.Step();
    EXPECT_TRUE(Near(Pixel(50, 50), Color::Black()));
    auto image = renderer->GetDisplay().ReadPixels(target);
    ASSERT_TRUE(image);
    EXPECT_TRUE(Near(image->GetPixel(10, 10), kRed));
    EXPECT_TRUE(Near(image->GetPixel(1, 1), kBlue));
}

TEST_F(CameraDrawing, RendersADisabledCameraOnRequestWithTheLastFramesItems) {
    Object* o = w.Make("Snapshot Camera");
    o->SetPosition({0, 0, -10});
    auto* snapshot = o->Add<Camera>();
    snapshot->TargetTexture = RenderTexture::Create(10, 10);
    snapshot->ClearColor = kBlue;
    snapshot->SetEnabled(false);
    AddSprite("Red", kRed, {0, 0, 0}, 20.0f);
    w.Step();
    EXPECT_TRUE(
        Near(renderer->GetDisplay().ReadPixels(snapshot->TargetTexture)->GetPixel(5, 5), Color::Clear()));
    // This draws the items gathered by the step above, so the step has to come first.
    renderer->RenderCamera(*snapshot);
    EXPECT_TRUE(Near(renderer->GetDisplay().ReadPixels(snapshot->TargetTexture)->GetPixel(5, 5), kRed));
}
