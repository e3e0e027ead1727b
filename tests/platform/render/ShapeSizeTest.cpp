// Shape art with a picture size from a mutated file.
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

} // namespace
} // namespace pw::test
