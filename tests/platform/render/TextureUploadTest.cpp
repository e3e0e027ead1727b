#include "RenderFixture.h"

#include "platform/render/GpuDevice.h"

using namespace pw;

using TextureUploads = test::RenderFixture;

namespace {
// A 10 x 10 texture shown over the whole 100 x 100 frame, one texel per 10 x 10 pixels.
void ShowFullFrame(test::TestWorld& w, const std::shared_ptr<Texture>& t) {
    t->Filter = FilterMode::Point;
    Object* o = w.Make("Picture");
    auto* r = o->Add<SpriteRenderer>();
    r->SetSprite(Sprite::Create(t, Vec4(0.0f), {0.5f, 0.5f}, 1.0f));
}
} // namespace

TEST_F(TextureUploads, ARectangleUploadCopiesOnlyThatPart) {
    auto t = Texture::Create(10, 10);
    t->Fill(Color(0, 0, 1, 1));
    t->Apply();
    ShowFullFrame(w, t);
    w.Step();
    ASSERT_TRUE(Near(Pixel(5, 5), Color(0, 0, 1, 1)));

    // Both corners change on the CPU, but only the top-left one is marked.
    t->SetPixel(0, 0, Color(1, 0, 0, 1));
    t->SetPixel(9, 9, Color(0, 1, 0, 1));
    t->ApplyRect(0, 0, 2, 2);
    w.Step();
    EXPECT_TRUE(Near(Pixel(5, 5), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(Pixel(95, 95), Color(0, 0, 1, 1)));
    EXPECT_EQ(4u, renderer->GetDisplay().Device()->LastUploadPixels());

    // Two marks before one draw upload the rectangle that holds both.
    t->ApplyRect(9, 9, 1, 1);
    t->ApplyRect(5, 5, 1, 1);
    w.Step();
    EXPECT_TRUE(Near(Pixel(95, 95), Color(0, 1, 0, 1)));
    EXPECT_EQ(25u, renderer->GetDisplay().Device()->LastUploadPixels());
}

TEST_F(TextureUploads, ARectangleBeforeTheFirstUploadOrAfterApplySendsTheWholePicture) {
    auto t = Texture::Create(10, 10);
    t->Fill(Color(1, 1, 0, 1));
    t->ApplyRect(0, 0, 1, 1); // never uploaded: everything goes
    ShowFullFrame(w, t);
    w.Step();
    EXPECT_TRUE(Near(Pixel(95, 95), Color(1, 1, 0, 1)));
    EXPECT_EQ(100u, renderer->GetDisplay().Device()->LastUploadPixels());

    t->Fill(Color(0, 1, 1, 1));
    t->Apply();
    t->ApplyRect(0, 0, 1, 1);
    w.Step();
    EXPECT_TRUE(Near(Pixel(95, 95), Color(0, 1, 1, 1)));

    int x = 0, y = 0, width = 0, height = 0;
    t->ApplyRect(-5, 8, 20, 20); // clipped to the picture
    ASSERT_TRUE(t->PendingRect(x, y, width, height));
    EXPECT_EQ(0, x);
    EXPECT_EQ(8, y);
    EXPECT_EQ(10, width);
    EXPECT_EQ(2, height);
}
