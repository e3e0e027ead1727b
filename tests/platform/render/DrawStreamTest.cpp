/*
 * Checks how items turn into draw calls and pixels: which items share a call, which values a call
 * uses, and that geometry of an earlier frame does not show up in a later one. Sprites or
 * MixedItems are set up in the fixture's world, w.Step() submits and draws them, and the
 * renderer's counts and the screen then tell about that frame. The test with parameters compares
 * whole frames byte for byte instead of single pixels. World (0, 0) is pixel (50, 50) at 10 pixels
 * a unit and rows grow downwards, so (3, 0) is pixel (80, 50) and (0, 2) is pixel (50, 30).
 */
#include "RenderFixture.h"

#include "platform/render/Drawable.h"
#include "platform/render/Material.h"

#include <functional>

using namespace pw;

namespace {

const Color kInkRed(1, 0, 0, 1);
const Color kInkGreen(0, 1, 0, 1);
const Color kInkBlue(0, 0, 1, 1);

// World items as a shape renderer hands them over: a triangle with its own indices, and quads.
class MixedItems : public Drawable {
    PW_TYPE(MixedItems)
public:
    struct Piece {
        Vec2 Centre{0.0f};
        Color Tint;
        std::shared_ptr<Texture> Picture;
        bool Triangle = false;
    };
    std::vector<Piece> Pieces;
    // Builds new items from Pieces on every call, so a change to Pieces shows in the next frame.
    // Pieces are handed over in list order, which the tests use to put a triangle before or
    // between quads.
    void Submit(Renderer& r) override {
        for (const Piece& p : Pieces) {
            DrawItem item;
            item.Texture = p.Picture;
            float x = p.Centre.x;
            float y = p.Centre.y;
            if (p.Triangle) {
                item.Vertices = {{{x - 1, y - 1, 0}, {0, 0}, p.Tint},
                                 {{x + 1, y - 1, 0}, {1, 0}, p.Tint},
                                 {{x, y + 1, 0}, {1, 1}, p.Tint}};
                // The quads below set no indices: their four corners, in order round the edge, are
                // enough. Both forms therefore meet in one stream.
                item.Indices = {0, 1, 2};
            } else {
                item.Vertices = {{{x - 1, y - 1, 0}, {0, 0}, p.Tint},
                                 {{x + 1, y - 1, 0}, {1, 0}, p.Tint},
                                 {{x + 1, y + 1, 0}, {1, 1}, p.Tint},
                                 {{x - 1, y + 1, 0}, {0, 1}, p.Tint}};
            }
            r.Submit(std::move(item));
        }
    }
};

} // namespace

PW_COMPONENT(MixedItems, Drawable)

namespace {

using DrawStream = test::RenderFixture;

// The whole frame, for comparing two frames pixel by pixel.
std::vector<std::uint8_t> Frame(Renderer& r) {
    auto screen = r.GetDisplay().ReadScreen();
    // Without a screen the result is empty, and two empty frames would compare as equal. A test
    // that compares frames has to check for that first.
    return screen ? screen->Pixels() : std::vector<std::uint8_t>();
}

TEST_F(DrawStream, TrianglesAndQuadsInOneStateDrawInOneCall) {
    auto* items = w.Make("Shapes")->Add<MixedItems>();
    // Triangle (3 vertices) first, so the quads after it do not start on a whole quad.
    items->Pieces = {{{-3, 0}, kInkRed, nullptr, true},
                     {{0, 0}, kInkGreen, nullptr, false},
                     {{3, 0}, kInkBlue, nullptr, false}};
    w.Step();
    // The pieces share one state, so their 3 + 4 + 4 corners go into one call. The quads start at
    // corners 3 and 7, neither of them a multiple of 4.
    EXPECT_EQ(1, renderer->DrawCalls());
    EXPECT_EQ(3, renderer->ItemsDrawn());
    EXPECT_TRUE(Near(Pixel(20, 52), kInkRed));
    EXPECT_TRUE(Near(Pixel(50, 50), kInkGreen));
    EXPECT_TRUE(Near(Pixel(80, 50), kInkBlue));
    // The triangle's tip is narrow: beside it is empty.
    EXPECT_TRUE(Near(Pixel(12, 42), Color::Black()));
}

TEST_F(DrawStream, CallsOfAllQuadsAfterATriangleCallStartOnTheirOwnCorners) {
    auto white = Texture::Create(1, 1);
    white->Fill(Color::White());
    white->Apply();
    auto* items = w.Make("Shapes")->Add<MixedItems>();
    // Three states in a row: a triangle call, then a call of quads, then a triangle again.
    items->Pieces = {{{-3, 0}, kInkRed, nullptr, true},
                     {{0, 2}, kInkGreen, white, false},
                     {{0, -2}, kInkBlue, white, false},
                     {{3, 0}, kInkRed, nullptr, true}};
    w.Step();
    // The two white-textured quads share a call. The triangles have no texture, and the second
    // cannot join the first because the quads come between them.
    EXPECT_EQ(3, renderer->DrawCalls());
    EXPECT_TRUE(Near(Pixel(20, 52), kInkRed));
    EXPECT_TRUE(Near(Pixel(50, 30), kInkGreen));
    EXPECT_TRUE(Near(Pixel(50, 70), kInkBlue));
    EXPECT_TRUE(Near(Pixel(80, 52), kInkRed));
    // The quads cover y 1 to 3 and -3 to -1, so the row between them stays empty if they use their
    // own corners.
    EXPECT_TRUE(Near(Pixel(50, 50), Color::Black()));
}

TEST_F(DrawStream, AlternatingBlocksEachDrawWithTheirOwnValues) {
    auto material = Material::Create(nullptr);
    material->SetColor("_Color", kInkRed);
    MaterialProperties green;
    green.SetColor("_Color", kInkGreen);
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 3; ++i) {
        sprites.push_back(AddSprite("S" + std::to_string(i), Color::White(), {3.0f * (i - 1), 0, 0}, 2.0f));
        sprites.back()->SetSharedMaterial(material);
        // One sprite and one material for all three, so that the property block set below is the
        // one difference in state. The sorting order puts the sprite with the block between the
        // other two, which makes three calls.
        sprites.back()->SetSprite(sprites.front()->Sprite.Shared());
        sprites.back()->SortingOrder = i;
    }
    sprites[1]->SetPropertyBlock(green);
    w.Step();
    EXPECT_EQ(3, renderer->DrawCalls());
    EXPECT_TRUE(Near(Pixel(20, 50), kInkRed));
    EXPECT_TRUE(Near(Pixel(50, 50), kInkGreen));
    EXPECT_TRUE(Near(Pixel(80, 50), kInkRed));

    // The material's values are read again in the next frame, though nothing else changed.
    material->SetColor("_Color", kInkBlue);
    w.Step();
    // The new material colour reaches the outer sprites, while the middle one keeps green because
    // its block goes before the material.
    EXPECT_TRUE(Near(Pixel(20, 50), kInkBlue));
    EXPECT_TRUE(Near(Pixel(50, 50), kInkGreen));
    EXPECT_TRUE(Near(Pixel(80, 50), kInkBlue));
}

TEST_F(DrawStream, LongAndShortFramesKeepDrawingTheirOwnGeometry) {
    // Many sprites off screen fill the stream; two markers on screen, first and last in drawing
    // order, move every frame. Frames grow the stream, then go round it several times.
    auto shared = Square(Color::White(), 0.2f);
    std::vector<Object*> filler;
    for (int i = 0; i < 6000; ++i) {
        Object* o = w.Make("F" + std::to_string(i));
        // x 100 to 149 is far outside the view of -5 to 5. These sprites are still submitted and
        // counted, as ItemsDrawn below shows.
        o->SetPosition({100.0f + static_cast<float>(i % 50), 0, 0});
        auto* r = o->Add<SpriteRenderer>();
        r->SetSprite(shared);
        // Between the markers' 0 and 2, so the last marker's corners come after all the filler in
        // the stream.
        r->SortingOrder = 1;
        o->SetActive(false);
        filler.push_back(o);
    }
    auto* first = AddSprite("First", kInkRed, {0, 0, 0}, 1.0f);
    auto* last = AddSprite("Last", kInkGreen, {0, 0, 0}, 1.0f);
    first->SortingOrder = 0;
    last->SortingOrder = 2;
    // A full frame is 6002 quads, or 24008 corners. The small and half-sized frames among the full
    // ones make later frames start at other places in the stream.
    const int counts[] = {0, 6000, 6000, 10, 6000, 6000, 6000, 3000, 6000};
    for (int frame = 0; frame < static_cast<int>(std::size(counts)); ++frame) {
        for (int i = 0; i < 6000; ++i) {
            filler[static_cast<std::size_t>(i)]->SetActive(i < counts[frame]);
        }
        float x = -3.5f + 0.8f * static_cast<float>(frame);
        first->GetObject().SetPosition({x, 2, 0});
        last->GetObject().SetPosition({x, -2, 0});
        w.Step();
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(counts[frame] + 2, renderer->ItemsDrawn());
        int px = 50 + static_cast<int>(x * 10.0f);
        EXPECT_TRUE(Near(Pixel(px, 30), kInkRed));
        EXPECT_TRUE(Near(Pixel(px, 70), kInkGreen));
        EXPECT_TRUE(Near(Pixel(px + 10, 30), Color::Black()));
        // The markers are 10 pixels wide and move 8 pixels to the right a frame. Ten pixels to the
        // left is therefore where this marker stood one frame ago, and old geometry would show
        // there.
        EXPECT_TRUE(Near(Pixel(px - 10, 70), Color::Black()));
    }
}

// A sprite that drew once and then changes draws exactly as a renderer that never drew before.
struct Change {
    // Also the last part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* Name;
    std::function<void(SpriteRenderer&, Object& parent)> Apply;
    bool Root = false; // the sprite's object starts without a parent
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Change. It makes a failure print the name instead of raw bytes.
void PrintTo(const Change& change, std::ostream* out) {
    *out << change.Name;
}

class SpriteQuadAfterAChange : public test::RenderFixture, public ::testing::WithParamInterface<Change> {};

// Draws three frames: before the change, after it with the same renderer, and after it with a new
// renderer. The last two must be equal, and the first must differ from them, so that a change
// without any visible effect cannot pass unnoticed.
TEST_P(SpriteQuadAfterAChange, DrawsAsAFreshRendererWould) {
    auto t = Texture::Create(2, 2);
    t->SetPixel(0, 0, kInkRed);
    t->SetPixel(1, 0, kInkGreen);
    t->SetPixel(0, 1, kInkBlue);
    t->SetPixel(1, 1, Color::White());
    // Four different colours with sharp edges make a flip or a turn visible; a sprite of one
    // colour would look the same.
    t->Filter = FilterMode::Point;
    t->Apply();
    Object* parent = w.Make("Parent");
    parent->SetPosition({1, 0, 0});
    Object* o = w.Make("Sprite", GetParam().Root ? nullptr : parent);
    // Under the parent at (1, 0) this is the local position (-1, 1); for a root it is (0, 1). The
    // cases that pass false to SetParent keep the local position, so the sprite moves: a root put
    // under the parent goes from (0, 1) to (1, 1).
    o->SetPosition({0, 1, 0});
    auto* drawn = o->Add<SpriteRenderer>();
    drawn->SetSprite(Sprite::Create(t, Vec4(0.0f), {0.5f, 0.5f}, 0.5f));
    w.Step();
    std::vector<std::uint8_t> before = Frame(*renderer);

    GetParam().Apply(*drawn, *parent);
    w.Step();
    std::vector<std::uint8_t> cached = Frame(*renderer);

    auto* fresh = o->Add<SpriteRenderer>();
    // The new renderer sits on the same object, so it shares the transform, and these four fields
    // are copied by hand. A new case that changes another field of the renderer needs that field
    // copied here too.
    fresh->Sprite = drawn->Sprite;
    fresh->Color = drawn->Color;
    fresh->FlipX = drawn->FlipX;
    fresh->FlipY = drawn->FlipY;
    // Otherwise both would draw, and the half-transparent tint would be blended twice.
    drawn->SetEnabled(false);
    w.Step();
    std::vector<std::uint8_t> expected = Frame(*renderer);

    ASSERT_FALSE(expected.empty());
    EXPECT_NE(before, expected) << "the change shows";
    EXPECT_EQ(expected, cached);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SpriteQuadAfterAChange,
    ::testing::Values(
        Change{"moved",
               [](SpriteRenderer& r, Object&) {
                   r.GetObject().SetLocalPosition({0.5f, -1, 0});
               }},
        Change{"parent_moved",
               [](SpriteRenderer&, Object& parent) {
                   // Nothing on the sprite's own object changes here, yet its corners in the world
                   // do.
                   parent.SetPosition({-2, 1, 0});
               }},
        Change{"parent_turned",
               [](SpriteRenderer&, Object& parent) {
                   // Turned about the parent, the sprite's offset (-1, 1) becomes (-1, -1), so it
                   // moves from (0, 1) to (0, -1) as well as turning.
                   parent.SetEulerAngles({0, 0, 90});
               }},
        Change{"scaled",
               [](SpriteRenderer& r, Object&) {
                   r.GetObject().SetLocalScale({0.5f, 2, 1});
               }},
        Change{"root_moved",
               [](SpriteRenderer& r, Object&) {
                   r.GetObject().SetLocalPosition({0.5f, -1, 0});
               },
               true},
        Change{"root_turned",
               [](SpriteRenderer& r, Object&) {
                   // The square turns about its centre, so its outline stays and just the four
                   // colours change places.
                   r.GetObject().SetLocalEulerAngles({0, 0, 90});
               },
               true},
        Change{"root_scaled",
               [](SpriteRenderer& r, Object&) {
                   r.GetObject().SetLocalScale({0.5f, 2, 1});
               },
               true},
        Change{"root_put_under_a_parent",
               [](SpriteRenderer& r, Object& parent) { r.GetObject().SetParent(&parent, false); }, true},
        Change{"made_root", [](SpriteRenderer& r, Object&) { r.GetObject().SetParent(nullptr, false); }},
        Change{"tinted", [](SpriteRenderer& r, Object&) { r.Color = Color(1, 1, 1, 0.5f); }},
        Change{"flipped_x", [](SpriteRenderer& r, Object&) { r.FlipX = true; }},
        Change{"flipped_y", [](SpriteRenderer& r, Object&) { r.FlipY = true; }},
        Change{"rect_in_place", [](SpriteRenderer& r, Object&) { r.Sprite->Rect = Vec4(1, 0, 1, 2); }},
        Change{"pivot_in_place", [](SpriteRenderer& r, Object&) { r.Sprite->Pivot = Vec2(0, 0); }},
        Change{"pixels_per_unit_in_place",
               [](SpriteRenderer& r, Object&) { r.Sprite->PixelsPerUnit = 0.25f; }},
        Change{"other_sprite",
               [](SpriteRenderer& r, Object&) {
                   // A new sprite object, unlike the cases named in_place, which edit the sprite
                   // the renderer already holds without calling SetSprite.
                   r.SetSprite(Sprite::Create(r.Sprite->GetTexture(), Vec4(0, 1, 2, 1), {0.5f, 0.5f}, 0.5f));
               }},
        Change{"texture_of_another_size",
               [](SpriteRenderer& r, Object&) {
                   auto bigger = Texture::Create(4, 2);
                   bigger->Fill(kInkGreen);
                   bigger->Apply();
                   // The sprite object stays and its texture gets wider. A width of 2 pixels is
                   // all of the old texture but half of this one, so texture coordinates worked
                   // out earlier no longer fit.
                   r.Sprite->Texture = AssetRef<Texture>(bigger);
               }}),
    [](const ::testing::TestParamInfo<Change>& change) { return std::string(change.param.Name); });

} // namespace

namespace {

TEST_F(DrawStream, NearerDrawsOnTopAlsoBehindTheCameraPlane) {
    // The camera sits at z -10: depths along its view axis of 15, -2, 0 and -0.5, where the most
    // negative is the nearest.
    AddSprite("Far", kInkRed, {0, 0, 5.0f}, 2.0f);
    // Added second, so it can be on top by its depth but not by the order of adding.
    SpriteRenderer* nearest = AddSprite("Nearest", kInkGreen, {0, 0, -12.0f}, 2.0f);
    AddSprite("OnThePlane", kInkBlue, {0, 0, -10.0f}, 2.0f);
    AddSprite("JustBehind", Color::White(), {0, 0, -10.5f}, 2.0f);
    w.Step();
    EXPECT_TRUE(Near(Pixel(50, 50), kInkGreen));
    nearest->GetObject().SetActive(false);
    w.Step();
    // White at -0.5 wins over blue at 0. Sorting by plain distance without the sign would put blue
    // on top.
    EXPECT_TRUE(Near(Pixel(50, 50), Color::White()));
}

} // namespace
