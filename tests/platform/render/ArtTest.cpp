/*
 * Checks art that is drawn rather than loaded as a picture, and the material files used in
 * drawing. Shape sprites are rasterised into a texture whose pixels the tests read directly. The
 * spline, trail and particle renderers go through the fixture's world and camera instead: a test
 * sets up an object, steps the world and reads the resulting picture. A change to an object
 * therefore shows in Pixel only after another step. In that picture world x 0 is at column 50 and
 * one unit is 10 pixels.
 */
#include "RenderFixture.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/ShapeSprite.h"
#include "platform/render/SplineShapeRenderer.h"
#include "platform/render/TrailRenderer.h"

using namespace pw;

namespace {
// These match the colours the JSON below gives as #e6cc33 and #1a1a1a to within rounding: 0xe6 is
// 230, and 230 / 255 is about 0.902. Change them together.
const Color kFill(0.9f, 0.8f, 0.2f, 1.0f);
const Color kInk(0.1f, 0.1f, 0.1f, 1.0f);
} // namespace

TEST(ShapeSprite, LoadsFromContentAndDrawsItsShapes) {
    std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "/art/ball.json",
                    R"({"type": "ShapeSprite", "Size": [64, 32], "Wobble": 0, "Grain": 0,
        "PixelsPerUnit": 32,
        "Shapes": [{"Kind": "Circle", "Center": [16, 16], "Radius": 12, "Fill": "#e6cc33", "Outline": "#1a1a1a",
                    "OutlineWidth": 3},
                   {"Kind": "RoundedRect", "Center": [48, 16], "Size": [20, 10], "Radius": 3, "Fill": "#1a1a1a",
                    "OutlineWidth": 0}]})");
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.ContentDir = dir;
    test::TestWorld w(options);
    // Loaded as a plain Sprite: the file's "type" decides that a ShapeSprite is built, and callers
    // need not know it.
    auto sprite = w.TheWorld.Assets().Load<Sprite>("art/ball.json");
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->Texture);
    const Texture& t = *sprite->Texture;
    EXPECT_EQ(64, t.Width());
    EXPECT_EQ(32, t.Height());
    EXPECT_TRUE(test::ColorNear(t.GetPixel(16, 16), kFill));
    EXPECT_TRUE(test::ColorNear(t.GetPixel(16, 4), kInk, 0.1f)); // the circle's edge, 12 up
    // The corner is about 19.8 from the circle's centre, well past its radius of 12, so the
    // background must have stayed transparent.
    EXPECT_EQ(0.0f, t.GetPixel(2, 2).a);
    EXPECT_TRUE(test::ColorNear(t.GetPixel(48, 16), kInk));
    // The rectangle is 10 high around y 16 and so spans 11 to 21; y 3 is above it.
    EXPECT_EQ(0.0f, t.GetPixel(48, 3).a);
    // 64 pixels at 32 pixels per unit make the sprite 2 units wide.
    EXPECT_NEAR(2.0f, sprite->Size().x, 1e-5);
}

TEST(ShapeSprite, ReportsAnUnknownShapeAndDrawsTheRest) {
    // The sprite is never added to this world. The world is here because its log captures the
    // error that Rasterise reports.
    test::TestWorld w;
    ShapeSprite s;
    s.Size = {32, 32};
    s.Wobble = 0;
    ShapeDescription bad;
    // A value outside the named kinds, which needs a cast to produce here.
    bad.Kind = static_cast<ShapeKind>(9);
    ShapeDescription good;
    good.Kind = ShapeKind::Bubble;
    good.Center = {16, 12};
    good.Size = {24, 16};
    good.Radius = 4;
    good.Tail = {8, 30};
    good.Fill = kFill;
    // The bad shape comes first, so the test shows both that the message carries its index and
    // that drawing goes on to the shapes after it.
    s.Shapes = {bad, good};
    s.Rasterise();
    EXPECT_TRUE(w.Log.Has(LogLevel::Error, "ShapeSprite: Shapes[0]: unknown shape kind 9"));
    ASSERT_TRUE(s.Texture);
    EXPECT_TRUE(test::ColorNear(s.Texture->GetPixel(16, 12), kFill, 0.05f));
    // The body is 16 high around y 12 and ends at 20, so a filled pixel at y 26 can only belong to
    // the tail.
    EXPECT_GT(s.Texture->GetPixel(9, 26).a, 0.5f); // the tail reaches down towards its tip
    EXPECT_EQ(0.0f, s.Texture->GetPixel(28, 28).a);
}

// Kinds and moods are names in data; one that is none is reported where it was read, and a shape
// of an unknown kind is left out rather than drawn as the default circle.
TEST(ShapeSprite, ReportsAnUnknownKindOrMoodInDataByFileAndField) {
    struct Case {
        const char* Shape;
        const char* Error;
        bool Drawn; // whether anything shows at the shape's centre
    };
    // The second case shows that kind names are case-sensitive. In the third the kind is good and
    // only the mood is unknown, so the error is reported but the face still appears.
    const Case cases[] = {
        {R"({"Kind": "Star", "Center": [16, 16], "Radius": 10, "Fill": "#e6cc33"})",
         "unknown shape kind \"Star\"; the kinds are Circle, RoundedRect, Polygon, Line, Bubble and Face",
         false},
        {R"({"Kind": "face", "Center": [16, 16], "Radius": 10, "Fill": "#e6cc33"})",
         "unknown shape kind \"face\"", false},
        {R"({"Kind": "Face", "Mood": "Happy", "Center": [16, 16], "Radius": 10, "Fill": "#e6cc33"})",
         "unknown FaceMood value \"Happy\"", true},
    };
    for (const Case& c : cases) {
        std::string dir = test::MakeTempDir();
        test::WriteFile(dir + "/art/odd.json",
                        std::string(R"({"type": "ShapeSprite", "Size": [32, 32], "Wobble": 0, "Shapes": [)") +
                            c.Shape + "]}");
        WorldOptions options = test::TestWorld::DefaultOptions();
        options.ContentDir = dir;
        test::TestWorld w(options);
        auto sprite = w.TheWorld.Assets().Load<Sprite>("art/odd.json");
        ASSERT_TRUE(sprite && sprite->Texture) << c.Shape;
        EXPECT_EQ(1, w.Log.Count(LogLevel::Error)) << c.Shape;
        bool named = false;
        // The message must start with the file's path and contain the expected text; what stands
        // between them is left open, so the lines are searched rather than compared whole.
        for (const auto& [level, line] : w.Log.Lines) {
            named = named || (level == LogLevel::Error && line.starts_with("art/odd.json") &&
                              line.find(c.Error) != std::string::npos);
        }
        EXPECT_TRUE(named) << c.Shape;
        EXPECT_EQ(c.Drawn, sprite->Texture->GetPixel(16, 16).a > 0.5f) << c.Shape;
    }
}

TEST(TriangulatePolygon, CoversAConcaveShapeWithoutSpillingOut) {
    // An L shape: area 3 of unit squares.
    std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    std::vector<std::uint32_t> tris = TriangulatePolygon(l);
    // A simple polygon of n corners splits into n - 2 triangles: 6 corners give 4 triangles and 12
    // indices.
    ASSERT_EQ(12u, tris.size());
    float area = 0.0f;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        Vec2 a = l[tris[i]], b = l[tris[i + 1]], c = l[tris[i + 2]];
        // Half the cross product of two sides is the triangle's area. The sign is dropped so that
        // winding doesn't matter and triangles that overlap or spill out add to the total instead
        // of cancelling; filling across the notch to the convex hull would give 3.5.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    EXPECT_NEAR(3.0f, area, 1e-4);
}

using ShapeDrawing = test::RenderFixture;

TEST_F(ShapeDrawing, SplineShapeFillsAndOutlinesInItsProfilesStyle) {
    Object* o = w.Make("Blob");
    auto* shape = o->Add<SplineShapeRenderer>();
    shape->Points = {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}};
    auto profile = std::make_shared<ShapeProfile>();
    profile->Fill = kFill;
    profile->Outline = Color(1, 0, 0, 1);
    profile->OutlineWidth = 0.6f;
    shape->SetProfile(profile);
    w.Step();
    EXPECT_TRUE(Near(Pixel(50, 50), kFill));
    EXPECT_TRUE(Near(Pixel(2, 50), Color::Black()));
    EXPECT_TRUE(shape->Contains({0, 0}));
    // The smoothed outline swells out between the control points (to 3.75 at the middle of a side).
    EXPECT_TRUE(shape->Contains({3.6f, 0}));
    EXPECT_FALSE(shape->Contains({3.9f, 0}));
    // The rightmost outline point is looked up rather than assumed, then taken through the camera
    // to find its column. The start value lies left of the whole shape, so the first point
    // replaces it.
    float rightmost = -10.0f;
    for (Vec2 p : shape->Outline()) {
        rightmost = std::max(rightmost, p.x);
    }
    Vec3 s = camera->WorldToScreen({rightmost, 0, 0});
    EXPECT_TRUE(Near(Pixel(static_cast<int>(s.x), 50), Color(1, 0, 0, 1), 0.1f));

    auto other = std::make_shared<ShapeProfile>();
    other->Fill = Color(0, 0, 1, 1);
    other->OutlineWidth = 0.0f;
    // The profile is swapped on a shape already drawn, so the next step must show the new fill and
    // not keep what was built from the old one.
    shape->SetProfile(other);
    w.Step();
    EXPECT_TRUE(Near(Pixel(50, 50), Color(0, 0, 1, 1)));
}

TEST_F(ShapeDrawing, TrailFollowsItsObjectAndFadesAway) {
    Object* o = w.Make("Comet");
    auto* trail = o->Add<TrailRenderer>();
    trail->Time = 0.5f;
    trail->StartWidth = trail->EndWidth = 1.0f;
    trail->StartColor = trail->EndColor = Color(0, 1, 0, 1);
    // The object moves from x -4 to -0.4 in steps of 0.4, so it passes x -1.5 but stops short of
    // 0, the column checked as still black.
    for (int i = 0; i < 10; ++i) {
        o->SetPosition({-4.0f + 0.4f * static_cast<float>(i), 0, 0});
        w.Step();
    }
    EXPECT_TRUE(Near(Pixel(35, 50), Color(0, 1, 0, 1))); // world x -1.5, passed a few frames ago
    EXPECT_TRUE(Near(Pixel(50, 50), Color::Black()));    // not reached yet
    // A second is twice the trail's Time, so the points left along the way have expired. One point
    // remains even though the object stands still.
    w.StepSeconds(1.0);
    EXPECT_EQ(1u, trail->PointCount());
    EXPECT_TRUE(Near(Pixel(35, 50), Color::Black()));
}

TEST_F(ShapeDrawing, ParticlesAreDrawnWhereTheSystemPutsThem) {
    Object* o = w.Make("Sparks");
    auto* system = o->Add<ParticleSystem>();
    // Set before the first step so that the system doesn't start by itself; the black pixel after
    // that step is the baseline for the check at the end.
    system->PlayOnCreate = false;
    system->Rate = 0.0f;
    system->Speed = 0.0f;
    system->StartSize = system->EndSize = 2.0f;
    system->StartColor = system->EndColor = Color(1, 1, 0, 1);
    // With no speed and a lifetime far beyond the test, the particles stay at the object's
    // position and none disappears before the pixel is read.
    system->Lifetime = 100.0f;
    o->Add<ParticleRenderer>();
    w.Step();
    EXPECT_TRUE(Near(Pixel(50, 50), Color::Black()));
    system->Rate = 1000.0f;
    system->Play();
    w.Step();
    // Stopping ends the emission but must not remove the particles already out, which the step
    // after it still has to draw.
    system->Stop();
    w.Step();
    ASSERT_FALSE(system->Particles().empty());
    EXPECT_TRUE(Near(Pixel(50, 50), Color(1, 1, 0, 1), 0.05f));
}

TEST(MaterialFile, ReadsNamedPropertiesOfEachKind) {
    std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "/shaders/sketch.glsl",
                    "#version 300 es\nprecision mediump float;\n"
                    "uniform sampler2D _HatchRamp;\nout vec4 fragColor;\n"
                    "void main() { fragColor = texture(_HatchRamp, vec2(0.5)); }\n");
    // The form of a value picks the property's kind: a bare number is a float, {"int": 3} an
    // integer, four numbers a vector and a "#" string a colour. A boolean fits none of these, so
    // _Bad is reported and left out while the rest of the material still loads.
    test::WriteFile(dir + "/mat/sketch.json", R"({"type": "Material", "Shader": "shaders/sketch.glsl",
        "Properties": {"_DisplacementAmount": 0.25, "_NoiseTimeMultiplier": {"int": 3},
                       "_AtlasPosition": [0.5, 0, 1, 1], "_Color": "#ff0000", "_Bad": true}})");
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.ContentDir = dir;
    test::TestWorld w(options);
    auto m = w.TheWorld.Assets().Load<Material>("mat/sketch.json");
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->GetShader());
    EXPECT_NE(std::string::npos, m->GetShader()->FragmentSource().find("uniform sampler2D _HatchRamp;"));
    EXPECT_FLOAT_EQ(0.25f, m->GetFloat("_DisplacementAmount"));
    EXPECT_EQ(3, m->GetInt("_NoiseTimeMultiplier"));
    EXPECT_EQ(Vec4(0.5f, 0, 1, 1), m->GetVector("_AtlasPosition"));
    EXPECT_EQ(Color(1, 0, 0, 1), m->GetColor("_Color"));
    EXPECT_FALSE(m->HasProperty("_Bad"));
    EXPECT_TRUE(w.Log.Has(LogLevel::Error, "mat/sketch.json: Properties: _Bad: unsupported value true"));
    // The copy has to hold its own property values: setting 1 on it must leave the loaded
    // material, which others may share, at 0.25.
    auto copy = m->Copy();
    copy->SetFloat("_DisplacementAmount", 1.0f);
    EXPECT_FLOAT_EQ(0.25f, m->GetFloat("_DisplacementAmount"));
}
