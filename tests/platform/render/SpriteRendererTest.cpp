/*
 * Checks how sprites reach the frame: place, tint, flipping, sorting, batching, bounds and the
 * sources a shader property can come from. A typical test adds sprites through the fixture, steps
 * the world to draw a frame and compares single pixels; 10 pixels make a unit and world (0, 0) is
 * pixel (50, 50). Two parameterised suites cover draw order, one for the sorting keys within a
 * frame and one for changes between frames. Both rely on overlapping sprites, so the colour at
 * pixel (52, 50) tells which one is on top.
 */
#include "RenderFixture.h"

#include "platform/render/Material.h"

#include <functional>

using namespace pw;

using SpriteDrawing = test::RenderFixture;

namespace {
const Color kRed(1, 0, 0, 1);
const Color kGreen(0, 1, 0, 1);
const Color kBlue(0, 0, 1, 1);
} // namespace

TEST_F(SpriteDrawing, DrawsASpriteOfItsColourAtItsPlace) {
    AddSprite("Red", kRed, {2.0f, 1.0f, 0.0f}, 2.0f);
    w.Step();
    // World (2, 1) is pixel (70, 40) with y down; the sprite spans 20 pixels around it.
    EXPECT_TRUE(Near(Pixel(70, 40), kRed));
    // The square covers 60 to 80 across and 30 to 50 down. This pixel is just inside its corner,
    // the next two are just past its left and bottom edges, and the frame's centre would be red if
    // the position were ignored.
    EXPECT_TRUE(Near(Pixel(61, 31), kRed));
    EXPECT_TRUE(Near(Pixel(58, 40), Color::Black()));
    EXPECT_TRUE(Near(Pixel(70, 52), Color::Black()));
    EXPECT_TRUE(Near(Pixel(50, 50), Color::Black()));
}

TEST_F(SpriteDrawing, TintsByItsColourAndBlendsItsAlpha) {
    auto* r = AddSprite("White", Color::White(), {0.0f, 0.0f, 0.0f}, 2.0f);
    r->Color = Color(0.0f, 1.0f, 0.0f, 0.5f);
    w.Step();
    // Half of green over opaque black gives 0.5. The frame itself must stay opaque: blending alpha
    // the way colours are blended would leave 0.5 * 0.5 + 1 * 0.5 = 0.75.
    EXPECT_TRUE(Near(Pixel(50, 50), Color(0.0f, 0.5f, 0.0f, 1.0f), 0.03f));
}

TEST_F(SpriteDrawing, ShowsTheTopOfThePictureAtTheTopAndFlips) {
    auto t = Texture::Create(2, 2);
    t->SetPixel(0, 0, kRed); // top row
    t->SetPixel(1, 0, kRed);
    t->SetPixel(0, 1, kBlue); // bottom row
    t->SetPixel(1, 1, kBlue);
    t->Filter = FilterMode::Point;
    Object* o = w.Make("Picture");
    auto* r = o->Add<SpriteRenderer>();
    // 2 pixels at 0.5 pixels a unit make 4 units, or 40 pixels on the frame. The top row fills 30
    // to 50 down and the bottom row 50 to 70, so 40 and 60 are their middles.
    r->SetSprite(Sprite::Create(t, Vec4(0.0f), {0.5f, 0.5f}, 0.5f)); // 4 x 4 units
    w.Step();
    EXPECT_TRUE(Near(Pixel(50, 40), kRed));
    EXPECT_TRUE(Near(Pixel(50, 60), kBlue));
    r->FlipY = true;
    w.Step();
    EXPECT_TRUE(Near(Pixel(50, 40), kBlue));
    EXPECT_TRUE(Near(Pixel(50, 60), kRed));
}

TEST_F(SpriteDrawing, ShowsNewPixelsAfterApply) {
    auto* r = AddSprite("Changing", kRed, {0, 0, 0}, 2.0f);
    // Red has to be drawn from this texture once, so that green afterwards proves the changed
    // pixels replaced ones already in use.
    w.Step();
    ASSERT_TRUE(Near(Pixel(50, 50), kRed));
    r->Sprite->Texture->Fill(kGreen);
    r->Sprite->Texture->Apply();
    w.Step();
    EXPECT_TRUE(Near(Pixel(50, 50), kGreen));
}

// Sorting keys for two overlapping sprites, A and B, and whether A should cover B. The keys count
// in this order: layer, order, distance from the camera, then submission.
struct SortCase {
    const char* Name;
    int LayerA, OrderA;
    float ZA;
    int LayerB, OrderB;
    float ZB;
    bool AOnTop;
};

class SpriteSorting : public test::RenderFixture, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SpriteSorting, DrawsTheRightOneOnTop) {
    const SortCase& c = GetParam();
    // A is made first, so it is submitted first; the order must come from the sorting keys.
    auto* a = AddSprite("A", kRed, {0, 0, c.ZA}, 2.0f);
    // Half a unit to the right: A covers 40 to 60 across and B 45 to 65, so pixel 52 is inside
    // both.
    auto* b = AddSprite("B", kBlue, {0.5f, 0, c.ZB}, 2.0f);
    a->SortingLayer = c.LayerA;
    a->SortingOrder = c.OrderA;
    b->SortingLayer = c.LayerB;
    b->SortingOrder = c.OrderB;
    w.Step();
    EXPECT_TRUE(Near(Pixel(52, 50), c.AOnTop ? kRed : kBlue)) << c.Name;
}

// Values run layer, order, z for A, then the same for B. In "sorting layer beats order", A has
// layer 1 and order 0 and still covers B with layer 0 and order 100. The camera stands at z -10,
// so z -1 is 9 units away and nearer than z 2 at 12.
INSTANTIATE_TEST_SUITE_P(Keys, SpriteSorting,
                         ::testing::Values(SortCase{"higher order wins", 0, 5, 0, 0, 1, 0, true},
                                           SortCase{"lower order loses", 0, -1, 0, 0, 0, 0, false},
                                           SortCase{"sorting layer beats order", 1, 0, 0, 0, 100, 0, true},
                                           SortCase{"nearer wins on a tie", 0, 0, -1.0f, 0, 0, 2.0f, true},
                                           SortCase{"farther loses on a tie", 0, 0, 3.0f, 0, 0, 1.0f, false},
                                           SortCase{"submission order on a full tie", 0, 0, 0, 0, 0, 0,
                                                    false}),
                         [](const auto& param) {
                             std::string name = param.param.Name;
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so "higher order wins" becomes higher_order_wins. The cast
                             // matters because isalnum is undefined for a negative char.
                             for (char& ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

// Frames keep the last frame's order when nothing moved in it; a change of keys, places or
// drawn renderers between two frames of the same number of items must still reorder them.
struct ReorderCase {
    const char* Name;
    // Applied between two frames; a is the red sprite, b the blue one and c the green one.
    std::function<void(SpriteRenderer& a, SpriteRenderer& b, SpriteRenderer& c)> Change;
    Color Top;
    // GoogleTest finds this by argument lookup and prints the case by name instead of dumping its
    // bytes.
    friend void PrintTo(const ReorderCase& c, std::ostream* os) { *os << c.Name; }
};

class SpriteReordering : public test::RenderFixture, public ::testing::WithParamInterface<ReorderCase> {};

// Draws the starting order twice, so that there is a last frame to reuse, then applies the change
// and looks at two more frames. Restoring the start at the end checks the way back as well.
TEST_P(SpriteReordering, FollowsChangesBetweenFrames) {
    const ReorderCase& c = GetParam();
    SpriteRenderer* a = AddSprite("A", kRed, {0, 0, 0}, 2.0f);
    SpriteRenderer* b = AddSprite("B", kBlue, {0.5f, 0, 0}, 2.0f);
    // Called g because c is already the case. At 0.25 it covers pixel 52 like the other two, so it
    // can take the place of either.
    SpriteRenderer* g = AddSprite("C", kGreen, {0.25f, 0, 0}, 2.0f);
    // Puts back every key, position and enabled flag that a case may touch; a case that changes
    // something else needs it added here. The result is red over blue, with green switched off.
    auto start = [&] {
        a->SortingOrder = 1;
        b->SortingOrder = 0;
        g->SortingOrder = 0;
        a->SortingLayer = b->SortingLayer = g->SortingLayer = 0;
        a->GetObject().SetPosition({0, 0, 0});
        b->GetObject().SetPosition({0.5f, 0, 0});
        a->SetEnabled(true);
        b->SetEnabled(true);
        g->SetEnabled(false);
    };
    start();
    w.Step();
    w.Step(); // a frame like the last one
    ASSERT_TRUE(Near(Pixel(52, 50), kRed)) << c.Name;
    c.Change(*a, *b, *g);
    w.Step();
    EXPECT_TRUE(Near(Pixel(52, 50), c.Top)) << c.Name;
    // Nothing changed since the frame before, so this one may reuse an order. It has to be the new
    // order, not the one from before the change.
    w.Step();
    EXPECT_TRUE(Near(Pixel(52, 50), c.Top)) << c.Name << ", the frame after";
    start();
    w.Step();
    EXPECT_TRUE(Near(Pixel(52, 50), kRed)) << c.Name << ", back as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SpriteReordering,
    ::testing::Values(
        ReorderCase{"orders_swapped",
                    [](SpriteRenderer& a, SpriteRenderer& b, SpriteRenderer&) {
                        // Red and blue trade places in the order while the number of items and
                        // their submission stay as they were.
                        a.SortingOrder = 0;
                        b.SortingOrder = 1;
                    },
                    kBlue},
        ReorderCase{"sorting_layer_raised",
                    [](SpriteRenderer&, SpriteRenderer& b, SpriteRenderer&) { b.SortingLayer = 1; }, kBlue},
        ReorderCase{"tied_and_moved_farther",
                    [](SpriteRenderer& a, SpriteRenderer&, SpriteRenderer&) {
                        a.SortingOrder = 0;
                        // With orders equal, distance decides: red at z 1 is 11 units from the
                        // camera and blue at z 0 is 10, so blue covers red.
                        a.GetObject().SetPosition({0, 0, 1});
                    },
                    kBlue},
        ReorderCase{"tied_and_first_submitted",
                    [](SpriteRenderer& a, SpriteRenderer&, SpriteRenderer&) { a.SortingOrder = 0; }, kBlue},
        // As many items as before, but another renderer in one's place.
        ReorderCase{"another_renderer_in_its_place",
                    [](SpriteRenderer& a, SpriteRenderer&, SpriteRenderer& c) {
                        // One goes and one comes, so the count stays at two and cannot reveal the
                        // change by itself.
                        a.SetEnabled(false);
                        c.SetEnabled(true);
                        c.SortingOrder = 1;
                    },
                    kGreen},
        ReorderCase{"another_renderer_in_its_place_below",
                    [](SpriteRenderer& a, SpriteRenderer&, SpriteRenderer& c) {
                        a.SetEnabled(false);
                        c.SetEnabled(true);
                        // Green enters below blue's order of 0, so blue must be on top. Keeping
                        // red's old place for green would show green.
                        c.SortingOrder = -1;
                    },
                    kBlue},
        ReorderCase{"another_renderer_under_it",
                    [](SpriteRenderer& a, SpriteRenderer& b, SpriteRenderer& c) {
                        b.SetEnabled(false);
                        c.SetEnabled(true);
                        c.SortingOrder = 2;
                        // Red stays on top, but over another sprite and with a new key: 3 against
                        // green's 2. Had it kept its old order of 1, green would cover it.
                        a.SortingOrder = 3;
                    },
                    kRed}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST_F(SpriteDrawing, BatchesNeighboursThatShareATexture) {
    auto shared = Square(kRed);
    auto other = Square(kBlue);
    std::vector<SpriteRenderer*> renderers;
    for (int i = 0; i < 4; ++i) {
        Object* o = w.Make("S" + std::to_string(i));
        o->SetPosition({static_cast<float>(i) - 2.0f, 0, 0});
        renderers.push_back(o->Add<SpriteRenderer>());
        renderers.back()->SetSprite(shared);
        // Rising orders fix the sequence in which the four are drawn, which decides what counts as
        // a neighbour.
        renderers.back()->SortingOrder = i;
    }
    w.Step();
    EXPECT_EQ(renderers.size(), static_cast<std::size_t>(renderer->ItemsDrawn()));
    EXPECT_EQ(1, renderer->DrawCalls());

    // The runs are now sprites 0 and 1, sprite 2 alone, and sprite 3 alone, which makes three draw
    // calls. Sprites 0, 1 and 3 share a texture, but joining 3 to the first two would break the
    // order.
    renderers[2]->SetSprite(other); // breaks the run in two places
    w.Step();
    EXPECT_EQ(3, renderer->DrawCalls());

    renderer->Batching = false;
    w.Step();
    EXPECT_EQ(4, renderer->DrawCalls());
    // Sprite 2 sits at world x 0, so the frame's centre shows its new blue; drawing without
    // batches must give the right picture too.
    EXPECT_TRUE(Near(Pixel(50, 50), kBlue));
}

TEST_F(SpriteDrawing, BoundsFollowPivotScaleAndPosition) {
    auto* r = AddSprite("Box", kRed, {1.0f, 2.0f, 0.0f}, 2.0f);
    // With the pivot in the lower-left corner the box grows right and up from the object. Scaled,
    // it is 4 x 2 units, so from (1, 2) it reaches (5, 4); a centred pivot would give (-1, 1) to
    // (3, 3).
    r->Sprite->Pivot = {0.0f, 0.0f};
    r->GetObject().SetLocalScale({2.0f, 1.0f, 1.0f});
    auto b = r->GetBounds();
    EXPECT_NEAR(b.Min.x, 1.0f, 1e-4);
    EXPECT_NEAR(b.Min.y, 2.0f, 1e-4);
    EXPECT_NEAR(b.Max.x, 5.0f, 1e-4);
    EXPECT_NEAR(b.Max.y, 4.0f, 1e-4);
}

TEST_F(SpriteDrawing, PropertyBlockOverridesOneRendererWithoutTouchingTheMaterial) {
    auto material = Material::Create(nullptr);
    material->SetColor("_Color", kRed);
    auto* left = AddSprite("Left", Color::White(), {-2, 0, 0}, 2.0f);
    // Both sprites are white and share one material, so the colour seen at each is just the _Color
    // that won.
    auto* right = AddSprite("Right", Color::White(), {2, 0, 0}, 2.0f);
    left->SetSharedMaterial(material);
    right->SetSharedMaterial(material);
    MaterialProperties block;
    block.SetColor("_Color", kGreen);
    right->SetPropertyBlock(block);
    w.Step();
    EXPECT_TRUE(Near(Pixel(30, 50), kRed));
    EXPECT_TRUE(Near(Pixel(70, 50), kGreen));
    // The override lives on the renderer; writing it into the shared material would have turned
    // the left sprite green as well.
    EXPECT_EQ(kRed, material->GetColor("_Color"));

    MaterialProperties readBack;
    right->GetPropertyBlock(readBack);
    EXPECT_EQ(kGreen, readBack.GetColor("_Color"));
    // An empty block takes the override away, and the material's red shows again.
    right->SetPropertyBlock(MaterialProperties());
    w.Step();
    EXPECT_TRUE(Near(Pixel(70, 50), kRed));
}

TEST_F(SpriteDrawing, OwnMaterialCopyChangesOnlyThatRenderer) {
    auto material = Material::Create(nullptr);
    material->SetColor("_Color", kRed);
    auto* left = AddSprite("Left", Color::White(), {-2, 0, 0}, 2.0f);
    auto* right = AddSprite("Right", Color::White(), {2, 0, 0}, 2.0f);
    left->SetSharedMaterial(material);
    right->SetSharedMaterial(material);
    // Gives this renderer a copy to change, so the left sprite keeps the shared red.
    right->OwnMaterial()->SetColor("_Color", kBlue);
    w.Step();
    EXPECT_TRUE(Near(Pixel(30, 50), kRed));
    EXPECT_TRUE(Near(Pixel(70, 50), kBlue));
    // Dropping the copy puts the renderer back on the shared material.
    right->DestroyOwnMaterial();
    w.Step();
    EXPECT_TRUE(Near(Pixel(70, 50), kRed));
}

TEST_F(SpriteDrawing, GlobalPropertiesReachShadersUnlessTheMaterialSetsThem) {
    auto* a = AddSprite("A", Color::White(), {-2, 0, 0}, 2.0f);
    auto* b = AddSprite("B", Color::White(), {2, 0, 0}, 2.0f);
    auto own = Material::Create(nullptr);
    own->SetColor("_Color", kBlue);
    b->SetSharedMaterial(own);
    // This material sets no _Color, so the global green fills in. The one on B sets blue, which
    // goes before the global value.
    a->SetSharedMaterial(Material::Create(nullptr));
    renderer->Globals().SetColor("_Color", kGreen);
    w.Step();
    EXPECT_TRUE(Near(Pixel(30, 50), kGreen));
    EXPECT_TRUE(Near(Pixel(70, 50), kBlue));
}

// Switching off the component and switching off its object both keep the sprite from being
// submitted: the count is zero, not just the pixels black.
TEST_F(SpriteDrawing, InactiveAndDisabledRenderersDrawNothing) {
    auto* a = AddSprite("A", kRed, {-2, 0, 0}, 2.0f);
    auto* b = AddSprite("B", kRed, {2, 0, 0}, 2.0f);
    a->SetEnabled(false);
    b->GetObject().SetActive(false);
    w.Step();
    EXPECT_TRUE(Near(Pixel(30, 50), Color::Black()));
    EXPECT_TRUE(Near(Pixel(70, 50), Color::Black()));
    EXPECT_EQ(0, renderer->ItemsDrawn());
}
