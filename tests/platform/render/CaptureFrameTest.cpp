// Display::CaptureFrame: the frame of the moment it was asked in, as drawn.
#include "RenderFixture.h"

#include "platform/core/Component.h"

using namespace pw;

namespace {

// Turns its sprite a new colour in each frame's update, and asks for a capture in the frames
// listed, so that a capture can be matched with the frame it was asked in.
class FrameColour : public Component {
    PW_TYPE(FrameColour)
public:
    SpriteRenderer* Sprite = nullptr;
    int Frame = 0;
    std::vector<int> CaptureIn;
    std::vector<std::pair<int, Color>> Got; // the frame asked in, the centre of its capture
    static Color Of(int frame) { return Color(static_cast<float>(frame % 5) / 4.0f, 0.5f, 1.0f, 1.0f); }
    void OnFrame() override {
        Sprite->Color = Of(Frame);
        if (std::find(CaptureIn.begin(), CaptureIn.end(), Frame) != CaptureIn.end()) {
            int asked = Frame;
            GetWorld().Get<Display>().CaptureFrame([this, asked](std::shared_ptr<Texture> frame) {
                Got.emplace_back(asked, frame ? frame->GetPixel(50, 50) : Color(-1, -1, -1, -1));
            });
        }
        ++Frame;
    }
};

} // namespace

PW_COMPONENT(FrameColour, Component)

class CaptureFrame : public test::RenderFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(CaptureFrame, GivesTheFrameItWasAskedInFromTheFirstFrameOn) {
    renderer->DrawFrames = GetParam();
    auto* colour = w.Make("Colour")->Add<FrameColour>();
    colour->Sprite = AddSprite("Square", Color::White(), {0, 0, 0}, 20.0f);
    colour->CaptureIn = {0, 3, 4};
    w.Step(6);
    renderer->GetDisplay().SettleScreenRead();
    ASSERT_EQ(3u, colour->Got.size());
    for (const auto& [asked, centre] : colour->Got) {
        EXPECT_TRUE(Near(centre, FrameColour::Of(asked), 0.02f)) << "asked in frame " << asked;
    }
}

INSTANTIATE_TEST_SUITE_P(DrawingEveryFrameOrOnlyCaptures, CaptureFrame, ::testing::Bool());

TEST(CaptureFrameWithoutScreen, HandsOverNothingAndSaysWhy) {
    test::TestWorld w;
    Renderer& renderer = w.TheWorld.Get<Renderer>();
    int calls = 0;
    std::shared_ptr<Texture> got = Texture::Create(1, 1);
    renderer.GetDisplay().CaptureFrame([&](std::shared_ptr<Texture> frame) {
        ++calls;
        got = std::move(frame);
    });
    w.Step();
    EXPECT_EQ(1, calls);
    EXPECT_EQ(nullptr, got);
    EXPECT_TRUE(w.Log.Has(LogLevel::Error, "Renderer: nothing is open to read the screen from"));
}
