// Clip frames hold the world's pictures, as a comic's panels do.
#include "RenderFixture.h"

#include "platform/core/ClipFrames.h"
#include "platform/core/DebugLines.h"

using namespace pw;

namespace {

const Color kClipRed(1, 0, 0, 1);
const Color kClipGreen(0, 1, 0, 1);

// The fixture's camera shows world (0, 0) at pixel (50, 50), 10 pixels a unit, y up.
class ClipFrameDrawing : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A frame of x -2..2 and y -1..1, and a second one to its right, x 3..4.
        frames = &w.TheWorld.Get<ClipFrames>();
        left = frames->Add([](Vec4& r) {
            r = Vec4(-2.0f, -1.0f, 4.0f, 2.0f);
            return true;
        });
        right = frames->Add([](Vec4& r) {
            r = Vec4(3.0f, -1.0f, 1.0f, 2.0f);
            return true;
        });
    }
    ClipFrames* frames = nullptr;
    int left = 0;
    int right = 0;
};

} // namespace

TEST_F(ClipFrameDrawing, KeepsAWorldItemInsideTheFrameThatHoldsIt) {
    AddSprite("Big", kClipRed, {0, 0, 0}, 8.0f); // 8 units square over both frames and the gutter
    w.Step();
    EXPECT_TRUE(Near(Pixel(50, 50), kClipRed));
    EXPECT_TRUE(Near(Pixel(31, 50), kClipRed));       // x -1.9, inside
    EXPECT_TRUE(Near(Pixel(50, 38), Color::Black())); // y 1.2: above the frame
    EXPECT_TRUE(Near(Pixel(25, 50), Color::Black())); // x -2.5: beside it
    EXPECT_TRUE(Near(Pixel(75, 50), Color::Black()))  // x 2.5: the gutter
        << "the gutter shows nothing of the frame's picture";
    EXPECT_TRUE(Near(Pixel(85, 50), Color::Black())) << "nor does the next frame";
}

TEST_F(ClipFrameDrawing, TakesWhatRisesOutOfAFrameAsThatFramesWhateverTheCameraDoes) {
    // Above the right frame (a car coming down its road): clipped to it, not drawn over the gutter.
    AddSprite("Falling", kClipGreen, {3.5f, 1.5f, 0}, 2.0f);
    camera->OrthographicSize = 2.5f; // zoomed in: 20 pixels a unit, (0, 0) still at the centre
    cameraObject->SetPosition({2.0f, 0.0f, -10.0f});
    w.Step();
    // x 3.5 is pixel 50 + 1.5 * 20 = 80; y 0.75 is row 50 - 15 = 35, y 1.25 is row 25.
    EXPECT_TRUE(Near(Pixel(80, 35), kClipGreen));
    EXPECT_TRUE(Near(Pixel(80, 25), Color::Black())) << "above the frame, as zoomed";
    EXPECT_TRUE(Near(Pixel(65, 35), Color::Black())) << "x 2.75: left of the frame";
}

TEST_F(ClipFrameDrawing, LeavesThePageAndCamerasThatDoNotClipAlone) {
    SpriteRenderer* paper = AddSprite("Paper", kClipRed, {0, 0, 0}, 8.0f);
    paper->OnPage = true;
    w.Step();
    EXPECT_TRUE(Near(Pixel(75, 50), kClipRed)) << "the page is drawn in the gutter";

    paper->OnPage = false;
    camera->ClipToFrames = false;
    w.Step();
    EXPECT_TRUE(Near(Pixel(75, 50), kClipRed)) << "a camera that does not clip";

    camera->ClipToFrames = true;
    frames->Remove(left);
    w.Step();
    // Only the right frame is left: the sprite's centre is nearest it across, so it keeps there.
    EXPECT_TRUE(Near(Pixel(50, 50), Color::Black()));
    EXPECT_TRUE(Near(Pixel(85, 50), kClipRed));
}

TEST_F(ClipFrameDrawing, BatchesOnlyItemsOfOneFrame) {
    std::shared_ptr<Sprite> square = Square(kClipRed, 8.0f);
    AddSprite("Left", kClipRed, {0, 0, 0})->SetSprite(square);
    AddSprite("Right", kClipRed, {3.5f, 0, 0})->SetSprite(square);
    w.Step();
    EXPECT_EQ(2, renderer->DrawCalls()) << "one picture in two frames: two calls";
    EXPECT_TRUE(Near(Pixel(75, 50), Color::Black()));
    EXPECT_TRUE(Near(Pixel(85, 50), kClipRed));
    frames->Remove(left);
    frames->Remove(right);
    w.Step();
    EXPECT_EQ(1, renderer->DrawCalls()) << "without frames they batch";
    EXPECT_TRUE(Near(Pixel(75, 50), kClipRed));
}

TEST_F(ClipFrameDrawing, DrawsWhatAFrameHoldsInThatFrameWhereverItStands) {
    // A scrolling layer under a game's root: its copy stands over the left frame (centre x 0) but
    // belongs to the right one, as does what the root holds further down.
    Object* game = w.TheWorld.CreateObject("Game");
    SpriteRenderer* ground = AddSprite("Ground", kClipRed, {0, 0, 0}, 8.0f);
    ground->GetObject().SetParent(game);
    std::vector<Ref<Object>> holds{Ref<Object>(game)};
    frames->Remove(right);
    right = frames->Add(
        [](Vec4& r) {
            r = Vec4(3.0f, -1.0f, 1.0f, 2.0f);
            return true;
        },
        &holds);
    w.Step();
    EXPECT_TRUE(Near(Pixel(85, 50), kClipRed)) << "drawn in the frame that holds it";
    EXPECT_TRUE(Near(Pixel(50, 50), Color::Black())) << "not in the frame it stands over";
    EXPECT_TRUE(Near(Pixel(75, 50), Color::Black())) << "nor in the gutter";

    // What the root does not hold keeps to the frame it stands in.
    AddSprite("Other", kClipGreen, {0, 0, 0}, 1.0f);
    w.Step();
    EXPECT_TRUE(Near(Pixel(50, 50), kClipGreen));
    // A held root gone: its frame holds nothing, and the rest is drawn as before.
    holds.clear();
    w.Step();
    EXPECT_TRUE(Near(Pixel(35, 50), kClipRed)) << "the ground is the left frame's again";
    EXPECT_TRUE(Near(Pixel(85, 50), Color::Black()));
    frames->Remove(right);
}
