// Physics debug rays on screen in development builds.
#include "RenderFixture.h"

#include "platform/physics/Physics2D.h"

namespace pw::test {
namespace {

// The ray starts at x -3 and runs through world (0, 0), which a camera of size 5 puts at pixel
// (50, 50) of the 100 x 100 frame. The pixel returned is therefore the ray's red if it was drawn,
// or the sprite's blue if it was not.
Color CentreAfterARay(bool development) {
    WorldOptions options = TestWorld::DefaultOptions();
    options.Development = development;
    TestWorld w(options);
    Renderer& renderer = w.TheWorld.Get<Renderer>();
    EXPECT_TRUE(renderer.OpenHeadless(100, 100));
    Object* eye = w.Make("Main Camera");
    eye->SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = eye->Add<Camera>();
    camera->IsMain = true;
    camera->OrthographicSize = 5.0f;
    camera->ClearColor = Color::Black();
    // A sprite under the ray: the ray is drawn over the scene.
    Object* under = w.Make("Under");
    auto* sprite = under->Add<SpriteRenderer>();
    auto t = Texture::Create(4, 4);
    t->Fill(Color(0.0f, 0.0f, 1.0f, 1.0f));
    t->Apply();
    sprite->SetSprite(Sprite::Create(t, Vec4(0.0f), {0.5f, 0.5f}, 1.0f));
    // A high sorting layer makes the test strict: the ray has to land on top in spite of the
    // sprite's sorting key.
    sprite->SortingLayer = 1000;
    w.TheWorld.Get<Physics2D>().DrawRay({-3.0f, 0.0f}, {6.0f, 0.0f}, Color(1.0f, 0.0f, 0.0f, 1.0f));
    w.Step();
    return renderer.ReadScreen()->GetPixel(50, 50);
}

TEST(DebugRays, AreDrawnOverTheSceneInDevelopmentBuildsOnly) {
    EXPECT_TRUE(ColorNear(CentreAfterARay(true), Color(1.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(ColorNear(CentreAfterARay(false), Color(0.0f, 0.0f, 1.0f, 1.0f)));
}

} // namespace
} // namespace pw::test
