/*
 * Checks the geometry of images by building their meshes directly, without drawing a frame, and
 * comparing the extent of the vertices with the expected rectangle. Elements are centred on their
 * pivot, so a 200 wide bar runs from -100 to 100. The last test instead steps the world, to see
 * the UI tween helpers change an image and a text over time.
 */
#include "UITestScene.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UITweens.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// The texture's content does not matter here; only its size does, as the source of the aspect
// ratio.
std::shared_ptr<Sprite> SpriteOf(int width, int height) {
    auto texture = Texture::Create(width, height);
    return Sprite::Create(texture);
}

// The extent of a mesh's vertices: (min x, min y, max x, max y).
Vec4 Extent(const UIMesh& mesh) {
    // Starts inside out so that the first vertex replaces all four values. A mesh without vertices
    // returns these starting values, so emptiness has to be tested separately.
    Vec4 e{1e9f, 1e9f, -1e9f, -1e9f};
    for (const UIVertex& v : mesh.Vertices) {
        e = {std::min(e.x, v.Position.x), std::min(e.y, v.Position.y), std::max(e.z, v.Position.x),
             std::max(e.w, v.Position.y)};
    }
    return e;
}

bool Near(const Vec4& a, const Vec4& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec4(1e-3f)));
}

// A quarter of 200 is 50, so the fill covers -100 to -50, or 50 to 100 from the other origin. The
// largest u of 0.25 shows that the picture is cut off and not squeezed into the smaller area.
TEST(Image, AHorizontalFillShowsThatPartOfThePicture) {
    test::UIScene s;
    auto* image = s.Element("Bar", {200, 20})->Add<Image>();
    image->Type = ImageType::Filled;
    image->SetFillAmount(0.25f);
    UIMesh mesh;
    image->BuildMesh(mesh);
    EXPECT_TRUE(Near(Extent(mesh), Vec4(-100, -10, -50, 10)));
    float maxU = 0.0f;
    for (const UIVertex& v : mesh.Vertices) {
        maxU = std::max(maxU, v.UV.x);
    }
    EXPECT_FLOAT_EQ(maxU, 0.25f);
    image->FillOrigin = 1;
    mesh.Clear();
    image->BuildMesh(mesh);
    EXPECT_TRUE(Near(Extent(mesh), Vec4(50, -10, 100, 10)));
    // An empty fill must yield no vertices at all, not a quad of zero width.
    image->SetFillAmount(0.0f);
    mesh.Clear();
    image->BuildMesh(mesh);
    EXPECT_TRUE(mesh.Vertices.empty());
}

TEST(Image, ARadialFillSweepsFromItsOrigin) {
    test::UIScene s;
    auto* image = s.Element("Clock", {100, 100})->Add<Image>();
    image->Type = ImageType::Filled;
    image->FillMethod = FillMethod::Radial360;
    image->SetFillAmount(0.5f);
    UIMesh mesh;
    image->BuildMesh(mesh);
    // Half a turn clockwise from the bottom covers the left half.
    EXPECT_TRUE(Near(Extent(mesh), Vec4(-50, -50, 0, 50)));
    image->FillClockwise = false;
    mesh.Clear();
    image->BuildMesh(mesh);
    EXPECT_TRUE(Near(Extent(mesh), Vec4(0, -50, 50, 50)));
}

// A 100 x 50 picture fills the width and leaves a 50 high band centred at -25. The 25 x 100
// picture fills the height instead, and with the pivot at the lower left it sits at x 0, where a
// centred one would start at 37.5.
TEST(Image, PreserveAspectLetterBoxesThePictureByThePivot) {
    test::UIScene s;
    auto* rect = s.Element("Card", {100, 100})->Get<UIRect>();
    auto* image = rect->GetObject().Add<Image>();
    image->SetSprite(SpriteOf(100, 50));
    image->PreserveAspect = true;
    RectArea drawn = image->DrawnRect();
    EXPECT_FLOAT_EQ(drawn.Y, -25.0f);
    EXPECT_FLOAT_EQ(drawn.Height, 50.0f);
    EXPECT_FLOAT_EQ(drawn.Width, 100.0f);
    image->SetSprite(SpriteOf(25, 100));
    rect->SetPivot({0.0f, 0.0f});
    drawn = image->DrawnRect();
    EXPECT_FLOAT_EQ(drawn.Width, 25.0f);
    EXPECT_FLOAT_EQ(drawn.X, 0.0f);
    image->PreserveAspect = false;
    EXPECT_FLOAT_EQ(image->DrawnRect().Width, 100.0f);
}

TEST(RawImage, ItsUVRectCountsFromTheBottom) {
    test::UIScene s;
    auto* raw = s.Element("Mask", {10, 10})->Add<RawImage>();
    raw->UVRect = {0.0f, 0.0f, 0.5f, 0.25f};
    UIMesh mesh;
    raw->BuildMesh(mesh);
    ASSERT_EQ(mesh.Vertices.size(), 4u);
    // The lower-left corner samples the bottom row (v = 1), the upper-right v = 0.75.
    EXPECT_EQ(mesh.Vertices[0].UV, Vec2(0.0f, 1.0f));
    EXPECT_EQ(mesh.Vertices[2].UV, Vec2(0.5f, 0.75f));
}

TEST(UITweens, FillAndRevealMoveTowardsTheirEnds) {
    test::UIScene s;
    auto* image = s.Element("Bar", {10, 10})->Add<Image>();
    image->FillAmount = 0.0f;
    // The helpers are given no ease, so the default has to be linear before they are called for
    // half the time to mean half the way.
    s.T.TheWorld.Get<Tweens>().DefaultEase = Ease::Linear;
    uitween::FillTo(*image, 1.0f, 1.0f);
    auto* field = s.Element("Text", {300, 100})->Add<RichText>();
    field->SetText("<b>abcd</b>");
    uitween::Reveal(*field, 1.0f);
    s.T.StepSeconds(0.5);
    EXPECT_NEAR(image->FillAmount, 0.5f, 0.05f);
    // The reveal counts characters without markup: half of the 4 in "abcd" is 2, whatever the
    // length of the tags.
    EXPECT_EQ(field->MaxVisibleCharacters, 2);
    s.T.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(image->FillAmount, 1.0f);
    EXPECT_EQ(field->MaxVisibleCharacters, 4);
}

} // namespace
} // namespace pw
