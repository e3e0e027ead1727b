// The demo's basket catches the ragdoll where the basket is drawn, and nowhere else.
#include "e2e/DemoScene.h"

#include "platform/physics/Collider2D.h"
#include "platform/render/ShapeSprite.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace pw::e2e {
namespace {

// Whether a world point lies inside the basket's drawn body (the first shape of its picture).
bool InsideDrawnBasket(Object& basket, Vec2 world) {
    auto* sprite = dynamic_cast<ShapeSprite*>(basket.Get<SpriteRenderer>()->Sprite.Get());
    if (sprite == nullptr || sprite->Shapes.empty()) {
        return false;
    }
    // Picture pixels (y down) of the point.
    Vec3 local = Vec3(basket.WorldToLocal() * Vec4(world, 0.0f, 1.0f));
    Vec2 px{sprite->Pivot.x * sprite->Size.x + local.x * sprite->PixelsPerUnit,
            (1.0f - sprite->Pivot.y) * sprite->Size.y - local.y * sprite->PixelsPerUnit};
    const std::vector<Vec2>& poly = sprite->Shapes[0].Points;
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > px.y) != (poly[j].y > px.y) &&
            px.x < (poly[j].x - poly[i].x) * (px.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
            inside = !inside;
        }
    }
    return inside;
}

TEST(DropZoneShape, TheBasketsTriggerLiesWithinTheBasketDrawnAndFillsMostOfIt) {
    DemoScene demo("Chapter2");
    Object* basket = demo.Find("Content/Content1/Basket");
    ASSERT_NE(basket, nullptr);
    auto* trigger = basket->Get<Collider2D>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger);
    Vec3 at = basket->Position();
    int drawn = 0;
    int caught = 0;
    // A grid over the basket and around it: every point the trigger holds is inside the drawing,
    // and the trigger holds most of what is drawn.
    for (float dy = -1.5f; dy <= 1.5f; dy += 0.05f) {
        for (float dx = -2.0f; dx <= 2.0f; dx += 0.05f) {
            Vec2 p{at.x + dx, at.y + dy};
            bool inDrawing = InsideDrawnBasket(*basket, p);
            bool inTrigger = trigger->OverlapPoint(p);
            EXPECT_FALSE(inTrigger && !inDrawing) << "outside the basket at " << dx << ", " << dy;
            drawn += inDrawing ? 1 : 0;
            caught += inDrawing && inTrigger ? 1 : 0;
        }
    }
    ASSERT_GT(drawn, 0);
    EXPECT_GT(static_cast<float>(caught) / static_cast<float>(drawn), 0.8f);
}

} // namespace
} // namespace pw::e2e
