// Shape art with a picture size or shapes from a mutated file.
#include "RenderFixture.h"

#include "platform/render/ShapeSprite.h"

#include <limits>

namespace pw::test {
namespace {

TEST(ShapeSprite, APictureSizeOutOfRangeIsReportedAndNothingIsDrawn) {
    const Vec2 sizes[] = {
        {1e30f, 8.0f}, {8.0f, 16384.0f}, {0.0f, 8.0f}, {std::numeric_limits<float>::quiet_NaN(), 8.0f}};
    for (Vec2 size : sizes) {
        // A new world per size starts with an empty log, so a message from the previous size
        // cannot satisfy this one. NaN needs its own case because it compares false with both
        // limits.
        TestWorld w;
        ShapeSprite s;
        s.Size = size;
        s.Rasterise();
        EXPECT_FALSE(s.Texture) << size.x << " x " << size.y;
        EXPECT_TRUE(w.Log.HasContaining(LogLevel::Error, "is not a picture size of 1 to 4096 pixels a side"))
            << size.x << " x " << size.y;
    }
    TestWorld w;
    ShapeSprite fine;
    // The upper limit is inclusive: 4096 still gives a texture.
    fine.Size = {4096.0f, 2.0f};
    fine.Rasterise();
    ASSERT_TRUE(fine.Texture);
    EXPECT_EQ(fine.Texture->Width(), 4096);
}

// Shapes reaching billions of pixels past the picture (beyond what an int holds) still cover it:
// their box is clamped to the picture before it becomes pixel indices.
TEST(ShapeSprite, AShapeReachingFarPastThePictureCoversIt) {
    TestWorld w;
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    ShapeDescription polygon;
    polygon.Kind = ShapeKind::Polygon;
    polygon.Points = {{-3e9f, -3e9f}, {3e9f, -3e9f}, {0.0f, 3e9f}};
    polygon.Fill = red;
    polygon.OutlineWidth = 0.0f;
    ShapeDescription line;
    line.Kind = ShapeKind::Line;
    line.Points = {{-3e9f, 4.0f}, {3e9f, 4.0f}};
    line.Outline = red;
    line.OutlineWidth = 4.0f;
    ShapeDescription circle; // an outline so wide its box reaches far past the picture
    circle.Kind = ShapeKind::Circle;
    circle.Center = {4.0f, 4.0f};
    circle.Radius = 1.0f;
    circle.Outline = red;
    circle.OutlineWidth = 7.7e11f;
    struct Case {
        const char* Name;
        ShapeDescription Shape;
        int Row; // a row the shape covers from side to side
    };
    const Case cases[] = {
        {"polygon", polygon, 0}, {"polygon", polygon, 7}, {"line", line, 4}, {"circle", circle, 0}};
    for (const Case& c : cases) {
        auto texture = Texture::Create(8, 8);
        ASSERT_TRUE(texture);
        texture->Fill(Color::White());
        DrawShapes(*texture, {c.Shape}, 0.0f, 0.0f, 1, "far");
        for (int x = 0; x < 8; ++x) {
            Color p = texture->GetPixel(x, c.Row);
            EXPECT_GT(p.r, 0.9f) << c.Name << " at " << x << ", " << c.Row;
            EXPECT_LT(p.g, 0.1f) << c.Name << " at " << x << ", " << c.Row;
        }
    }
}

// A coordinate past the float range is refused when the art is read (it would be infinity).
TEST(ShapeSprite, ACoordinatePastTheFloatRangeIsRefusedWhenRead) {
    TestWorld w;
    const std::string path = "art/far.json";
    WriteFile(w.TheWorld.Assets().FullPath(path),
              R"({"type": "ShapeSprite", "Size": [8, 8], "Shapes": [{"Kind": "Polygon",
                  "Points": [[5.5e43, 300], [100, 150], [140, 300]]}]})");
    w.TheWorld.Assets().Load(path, nullptr);
    EXPECT_TRUE(w.Log.HasContaining(LogLevel::Error, "a number beyond the float range, got 5.5e+43"));
}

} // namespace
} // namespace pw::test
