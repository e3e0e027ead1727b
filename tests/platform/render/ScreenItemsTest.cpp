/*
 * Checks what is drawn in screen pixels over the cameras, and how the finished frame is read back
 * or saved. ScreenRect stands in for a UI element: each test sets its fields, and when a frame is
 * drawn its Submit hands the renderer one quad. Colours are then compared at pixels chosen inside,
 * outside or in the overlap of the rectangles. The later tests cover reads that are held back, a
 * renderer with no open target, and a camera that draws over the UI.
 */
#include "RenderFixture.h"

#include "platform/render/Drawable.h"

#include <functional>

using namespace pw;

namespace {

// A screen-space rectangle of one colour, as a UI canvas would submit it.
class ScreenRect : public Drawable {
    PW_TYPE(ScreenRect)
public:
    // Left, top, width and height in pixels, y counted down from the top: {20, 0, 30, 20} reaches
    // from (20, 0) to (50, 20).
    Vec4 Rect{0.0f};
    Color Tint = Color::White();
    bool Clip = false;
    // Same layout as Rect. It limits drawing only when Clip is set; with Clip false the zero size
    // here hides nothing.
    Vec4 ClipRect{0.0f};
    int Order = 0;
    // Turns the rectangle into four corners, clockwise on screen from the top left, each with the
    // same tint, so the colour is flat. Fields are read anew on every call, which is why a test
    // can change Tint or Order between frames.
    void Submit(Renderer& r) override {
        DrawItem item;
        item.ScreenSpace = true;
        item.Order = Order;
        item.Clip = Clip;
        item.ClipRect = ClipRect;
        float x0 = Rect.x, y0 = Rect.y, x1 = Rect.x + Rect.z, y1 = Rect.y + Rect.w;
        item.Vertices = {{{x0, y0, 0}, {0, 0}, Tint},
                         {{x1, y0, 0}, {1, 0}, Tint},
                         {{x1, y1, 0}, {1, 1}, Tint},
                         {{x0, y1, 0}, {0, 1}, Tint}};
        r.Submit(std::move(item));
    }
};

} // namespace

PW_COMPONENT(ScreenRect, Drawable)

using ScreenItems = test::RenderFixture;

TEST_F(ScreenItems, DrawOverTheCamerasInSubmissionOrderFromTheTopLeft) {
    // At 100 units square the sprite more than fills the 10 x 10 unit view, so every pixel without
    // a rectangle on it is blue.
    AddSprite("World", Color(0, 0, 1, 1), {0, 0, 0}, 100.0f);
    auto* first = w.Make("First")->Add<ScreenRect>();
    first->Rect = {0, 0, 30, 20};
    first->Tint = Color(1, 0, 0, 1);
    auto* second = w.Make("Second")->Add<ScreenRect>();
    second->Rect = {20, 0, 30, 20};
    second->Tint = Color(0, 1, 0, 1);
    w.Step();
    EXPECT_TRUE(Near(Pixel(5, 5), Color(1, 0, 0, 1)));
    // Pixel 25 lies in both rectangles (0 to 30 and 20 to 50). Their Order is equal, so the one
    // submitted later covers the other.
    EXPECT_TRUE(Near(Pixel(25, 5), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(Pixel(5, 25), Color(0, 0, 1, 1)));
}

TEST_F(ScreenItems, HigherOrderDrawsOnTopWhateverTheSubmissionOrder) {
    auto* top = w.Make("Top")->Add<ScreenRect>();
    top->Rect = {0, 0, 30, 20};
    top->Tint = Color(1, 0, 0, 1);
    // This one is submitted first and would lie underneath if Order were ignored.
    top->Order = 5;
    auto* below = w.Make("Below")->Add<ScreenRect>();
    below->Rect = {0, 0, 30, 20};
    below->Tint = Color(0, 1, 0, 1);
    w.Step();
    EXPECT_TRUE(Near(Pixel(5, 5), Color(1, 0, 0, 1)));
}

TEST_F(ScreenItems, ClipRectLimitsWhatIsDrawn) {
    auto* r = w.Make("Clipped")->Add<ScreenRect>();
    r->Rect = {0, 0, 100, 100};
    r->Tint = Color(1, 1, 1, 1);
    r->Clip = true;
    // Lets through 10 to 30 across and 60 to 80 down. Were y counted from the bottom, the open
    // band would be 20 to 40 and pixel (15, 65) would stay black.
    r->ClipRect = {10, 60, 20, 20};
    w.Step();
    EXPECT_TRUE(Near(Pixel(15, 65), Color(1, 1, 1, 1)));
    EXPECT_TRUE(Near(Pixel(15, 55), Color::Black()));
    EXPECT_TRUE(Near(Pixel(35, 65), Color::Black()));
}

TEST_F(ScreenItems, ScreenshotIsAPngOfTheLastFrame) {
    auto* r = w.Make("Rect")->Add<ScreenRect>();
    r->Rect = {0, 0, 50, 100};
    r->Tint = Color(1, 0, 0, 1);
    w.Step();
    // Nothing here makes the shots folder, and saving must work all the same.
    std::string file = test::MakeTempDir() + "/shots/frame.png";
    ASSERT_TRUE(renderer->GetDisplay().SaveScreenshot(file));
    auto image = Texture::LoadPng(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(100, image->Width());
    EXPECT_TRUE(Near(image->GetPixel(10, 10), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(image->GetPixel(90, 10), Color::Black()));
}

// A frame drawn on demand and read later must reach its reader as it was drawn, whatever
// uses the drawing context next: the read happens before that use, once.
TEST_F(ScreenItems, AHeldBackScreenReadGetsItsFrameBeforeAnythingDrawsOverIt) {
    auto* r = w.Make("Rect")->Add<ScreenRect>();
    r->Rect = {0, 0, 50, 100};
    // Steps no longer draw, so the frame changes only when a case or DrawNow changes it.
    renderer->DrawFrames = false;
    auto green = Texture::Create(4, 4);
    green->Fill(Color(0, 1, 0, 1));
    green->Apply();
    struct Case {
        const char* Name;
        std::function<void(Renderer&)> Next;
    };
    const Case cases[] = {
        {"a draw", [](Renderer& rr) { rr.DrawNow(); }},
        {"a copy onto the screen", [&](Renderer& rr) { rr.Copy(green, nullptr, nullptr); }},
        {"a resize", [](Renderer& rr) { rr.GetDisplay().Resize(120, 100); }},
        {"a settle", [](Renderer& rr) { rr.GetDisplay().SettleScreenRead(); }},
        {"another held-back read",
         [](Renderer& rr) { rr.GetDisplay().ReadScreenLater([](std::shared_ptr<Texture>) {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The resize case leaves the frame 120 wide; each case has to start from 100 again.
        renderer->GetDisplay().Resize(100, 100);
        r->Tint = Color(1, 0, 0, 1);
        renderer->DrawNow();
        int calls = 0;
        std::shared_ptr<Texture> frame;
        renderer->GetDisplay().ReadScreenLater([&](std::shared_ptr<Texture> t) {
            ++calls;
            frame = std::move(t);
        });
        EXPECT_EQ(0, calls);
        w.Step(); // a frame that draws nothing does not read
        EXPECT_EQ(0, calls);
        // A read made too late, after the next draw, would find blue where the red frame is
        // expected.
        r->Tint = Color(0, 0, 1, 1);
        c.Next(*renderer);
        // Where the case has already forced the read, settling again must not call the reader
        // twice. After the last case it also finishes the second read, so nothing stays pending.
        renderer->GetDisplay().SettleScreenRead();
        ASSERT_EQ(1, calls);
        ASSERT_TRUE(frame);
        // Still the old width, even when the frame has since been resized to 120.
        EXPECT_EQ(100, frame->Width());
        EXPECT_TRUE(Near(frame->GetPixel(10, 10), Color(1, 0, 0, 1)));
        EXPECT_TRUE(Near(frame->GetPixel(90, 10), Color::Black()));
    }
    EXPECT_EQ(0, w.Log.Count(LogLevel::Error));
}

TEST(RendererWithoutTarget, RunsOnAndReportsWhatItCannotDo) {
    test::TestWorld w;
    auto& renderer = w.TheWorld.Get<Renderer>();
    EXPECT_FALSE(renderer.GetDisplay().OpenHeadless(0, 10));
    EXPECT_TRUE(w.Log.Has(LogLevel::Error, "Renderer: bad frame size 0x10"));
    w.Step();
    EXPECT_FALSE(renderer.GetDisplay().SaveScreenshot("/tmp/never.png"));
    EXPECT_TRUE(w.Log.Has(LogLevel::Error, "Renderer: nothing is open to read the screen from"));
    // The width reported before anything is opened; the refused 0 x 10 must not replace it.
    EXPECT_EQ(1280, renderer.GetDisplay().Width());
}

TEST_F(ScreenItems, ACameraMarkedToDrawOverTheUIShowsOverThem) {
    auto* panel = w.Make("Button")->Add<ScreenRect>();
    panel->Rect = {0, 0, 100, 100};
    panel->Tint = Color(1, 0, 0, 1);
    Object* effects = w.Make("Effect Camera");
    effects->SetPosition({0.0f, 0.0f, -10.0f});
    auto* over = effects->Add<Camera>();
    over->Clear = CameraClear::Nothing;
    over->Depth = 10.0f;
    // Layers are split by bit: this camera sees only layer 1, where the ring is, and the main
    // camera sees everything else. The ring can therefore reach the frame only through this
    // camera.
    over->CullingMask = 1u << 1;
    SpriteRenderer* ring = AddSprite("Ring", Color(0, 1, 0, 1), {0, 0, 0}, 2.0f);
    ring->GetObject().SetLayer(1);
    camera->CullingMask = ~(1u << 1);
    w.Step();
    EXPECT_TRUE(Near(Pixel(50, 50), Color(1, 0, 0, 1))); // under the UI like every camera
    over->DrawOverScreenUI = true;
    w.Step();
    EXPECT_TRUE(Near(Pixel(50, 50), Color(0, 1, 0, 1)));
    // Outside the ring, which covers 40 to 60. The panel survives there because the camera clears
    // nothing before it draws.
    EXPECT_TRUE(Near(Pixel(10, 10), Color(1, 0, 0, 1)));
}
