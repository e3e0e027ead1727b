// Debug lines pushed into the DebugLines overlay (physics rays, ...) on screen in development builds.
#include "RenderFixture.h"

#include "platform/core/DebugLines.h"

namespace pw::test {
namespace {

// Draws one frame with a red line across a blue sprite and returns the centre pixel: red if the
// line was drawn, blue if it was not. The line runs from x -3 to 3, pixels 20 to 80 of row 50, so
// it passes through the centre. Development is part of the options, so it is set before the world
// is made.
Color CentreAfterALine(bool development) {
    WorldOptions options = TestWorld::DefaultOptions();
    options.Development = development;
    TestWorld w(options);
    Renderer& renderer = w.TheWorld.Get<Renderer>();
    // EXPECT and not ASSERT, because googletest's fatal checks return without a value and do not
    // compile in a function that returns one.
    EXPECT_TRUE(renderer.GetDisplay().OpenHeadless(100, 100));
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
    // A high layer, so that red at the centre means the line lies above even late-sorted sprites.
    sprite->SortingLayer = 1000;
    w.TheWorld.Get<DebugLines>().Add({-3.0f, 0.0f}, {3.0f, 0.0f}, Color(1.0f, 0.0f, 0.0f, 1.0f));
    w.Step();
    return renderer.GetDisplay().ReadScreen()->GetPixel(50, 50);
}

TEST(DebugLines, AreDrawnOverTheSceneInDevelopmentBuildsOnly) {
    EXPECT_TRUE(ColorNear(CentreAfterALine(true), Color(1.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(ColorNear(CentreAfterALine(false), Color(0.0f, 0.0f, 1.0f, 1.0f)));
}

TEST(DebugLines, AreDrawnInTheFrameTheyWerePushedInOnly) {
    WorldOptions options = TestWorld::DefaultOptions();
    options.Development = true;
    TestWorld w(options);
    Display& display = w.TheWorld.Get<Renderer>().GetDisplay();
    ASSERT_TRUE(display.OpenHeadless(100, 100));
    Object* eye = w.Make("Main Camera");
    eye->SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = eye->Add<Camera>();
    camera->IsMain = true;
    camera->OrthographicSize = 5.0f;
    camera->ClearColor = Color::Black();
    w.TheWorld.Get<DebugLines>().Add({0.0f, -3.0f}, {0.0f, 3.0f}, Color(0.0f, 1.0f, 0.0f, 1.0f));
    w.Step();
    EXPECT_TRUE(ColorNear(display.ReadScreen()->GetPixel(50, 50), Color(0.0f, 1.0f, 0.0f, 1.0f)));
    // The step empties the list, so a line that should stay on screen has to be added again for
    // every frame.
    EXPECT_TRUE(w.TheWorld.Get<DebugLines>().Lines().empty()) << "dropped at the end of the frame";
    w.Step();
    EXPECT_TRUE(ColorNear(display.ReadScreen()->GetPixel(50, 50), Color::Black()));
}

} // namespace
} // namespace pw::test
