/*
 * Drives a scratch card with pointer events in a headless frame and checks the painted mask, the
 * drawn pixels, the rub score and the end of the game. The fixture opens the display and builds a
 * camera and a canvas; MakeCard then puts the card on its object, and Ready steps past the layout
 * wait, before which there is no mask and a rub scores nothing. Screen positions go in as pixels
 * with y running down, mask lookups as fractions with y running up. A rub paints and scores inside
 * the event call, so mask and score can be read at once, while the screen needs another step.
 */
#include "game/minigames/scratch/ScratchCard.h"
#include "game/minigames/scratch/ScratchCardGameHandler.h"
#include "game/minigames/scratch/ScratchCardUtility.h"
#include "platform/input/PointerEvent.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pw;
using namespace pw::game;

namespace {

std::shared_ptr<Shader> ContentShader(const std::string& name) {
    return Shader::FromSource(test::ReadFile(test::ContentDir() + "/shaders/" + name), name);
}

// A 200 x 100 headless frame with a screen canvas of the same size (one canvas unit a pixel),
// holding a card of the given size at the centre.
class ScratchCards : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = &w.TheWorld.Get<Renderer>();
        // A fatal failure here makes gtest skip the test body, so no test runs on without a
        // display.
        ASSERT_TRUE(renderer->GetDisplay().OpenHeadless(200, 100));
        Object* cameraObject = w.Make("Camera");
        cameraObject->SetPosition({0.0f, 0.0f, -10.0f});
        auto* camera = cameraObject->Add<Camera>();
        camera->IsMain = true;
        camera->ClearColor = Color::Black();
        Object* canvasObject = w.Make("Canvas");
        auto* canvas = canvasObject->Add<Canvas>();
        canvas->ReferenceResolution = {200.0f, 100.0f};
        cardObject = w.Make("Card", canvasObject);
        rect = cardObject->Add<UIRect>();
    }

    // Without a handler the handler field stays null, so a test that reads Score() must keep the
    // default. The shader and material may be set after Add because the card makes its mask only
    // after the layout wait.
    ScratchCard* MakeCard(Vec2 size, bool withHandler = true) {
        rect->SetSizeDelta(size);
        if (withHandler) {
            handler = cardObject->Add<ScratchCardGameHandler>();
        }
        card = cardObject->Add<ScratchCard>();
        card->scratchSplatShader = AssetRef<Shader>(ContentShader("Splat.glsl"));
        card->Material = AssetRef<Material>(Material::Create(ContentShader("Card.glsl")));
        card->intensity = 1.0f;
        card->size = 200.0f;
        return card;
    }

    // Past the 0.1 s wait after the first frame.
    void Ready() { w.StepSeconds(0.2); }

    PointerEvent At(Vec2 screen) {
        PointerEvent e;
        e.Position = screen;
        e.PressPosition = screen;
        return e;
    }

    // The red of the mask at (u, v), 0..1 from the card's lower-left corner.
    float MaskRed(Vec2 uv) {
        // SplatMap() is null before Ready() and while the card is disabled, so call this only with
        // a live mask.
        auto pixels = renderer->GetDisplay().ReadPixels(card->SplatMap());
        int x = static_cast<int>(uv.x * static_cast<float>(pixels->Width()));
        // Pixel rows count from the top while v counts from the bottom, hence the flip: with 512
        // rows, v = 0.5 gives 511 - 256 = 255. Keep u and v below 1, since 1 would land one pixel
        // outside the mask.
        int y = pixels->Height() - 1 - static_cast<int>(uv.y * static_cast<float>(pixels->Height()));
        return pixels->GetPixel(x, y).r;
    }

    test::TestWorld w;
    Renderer* renderer = nullptr;
    Object* cardObject = nullptr;
    UIRect* rect = nullptr;
    ScratchCard* card = nullptr;
    ScratchCardGameHandler* handler = nullptr;
};

} // namespace

TEST_F(ScratchCards, TheMaskIsSizedByTheCardsAspect) {
    struct Case {
        Vec2 Size;
        int Width, Height;
    };
    // The three masks hold the same number of pixels, and a card twice as wide as high gets a mask
    // four times as wide as high. _ScaleX carries the card's own aspect (2, 1 and 0.5), which is
    // what keeps splats round on such a mask.
    for (Case c : {Case{{100, 50}, 2048, 512}, Case{{60, 60}, 1024, 1024}, Case{{50, 100}, 512, 2048}}) {
        // A world for each case, so that the single Step below is the card's first frame and the
        // wait has not yet passed.
        test::TestWorld world;
        Object* canvasObject = world.Make("Canvas");
        canvasObject->Add<Canvas>();
        Object* o = world.Make("Card", canvasObject);
        o->Add<UIRect>()->SetSizeDelta(c.Size);
        auto* sc = o->Add<ScratchCard>();
        sc->scratchSplatShader = AssetRef<Shader>(ContentShader("Splat.glsl"));
        sc->Material = AssetRef<Material>(Material::Create(ContentShader("Card.glsl")));
        world.Step();
        EXPECT_EQ(nullptr, sc->SplatMap()) << "made before the layout wait";
        world.StepSeconds(0.2);
        ASSERT_NE(nullptr, sc->SplatMap());
        EXPECT_EQ(c.Width, sc->SplatMap()->Width());
        EXPECT_EQ(c.Height, sc->SplatMap()->Height());
        EXPECT_FLOAT_EQ(c.Size.x / c.Size.y, sc->SplatMaterial()->GetFloat("_ScaleX"));
        EXPECT_FLOAT_EQ(1.0f, sc->SplatMaterial()->GetFloat("_ScaleY"));
        EXPECT_EQ(sc->SplatMap(), sc->CardMaterial()->GetTexture("_SplatTex"));
    }
}

TEST_F(ScratchCards, RubbingPaintsTheMaskOnTheGpuOnlyWhereRubbed) {
    MakeCard({160, 80});
    Ready();
    // The card spans screen x 20..180 and y 10..90; rub its left quarter.
    card->OnDrag(At({60, 50}));
    // Screen (60, 50) is u = (60 - 20) / 160 = 0.25 and v = (90 - 50) / 80 = 0.5.
    EXPECT_GT(MaskRed({0.25f, 0.5f}), 0.9f);
    EXPECT_LT(MaskRed({0.75f, 0.5f}), 0.05f);
    EXPECT_LT(MaskRed({0.25f, 0.95f}), 0.05f);
    // A splat near the top lands near the top of the mask, not mirrored to the bottom.
    card->OnDrag(At({140, 15}));
    // Screen (140, 15) is u = 120 / 160 = 0.75 and v = (90 - 15) / 80 = 0.94. A mirrored splat
    // would show at 0.06 instead.
    EXPECT_GT(MaskRed({0.75f, 0.94f}), 0.9f);
    EXPECT_LT(MaskRed({0.75f, 0.06f}), 0.05f);
    EXPECT_EQ(1u, renderer->PoolSize()) << "one pooled temporary texture serves every rub";
}

TEST_F(ScratchCards, TheCardShowsWhatIsUnderItWhereScratched) {
    MakeCard({160, 80});
    auto cover = Texture::Create(4, 4);
    cover->Fill(Color(0, 0, 1, 1));
    cover->Apply();
    card->SetSprite(Sprite::Create(cover, Vec4(0.0f), {0.5f, 0.5f}, 100.0f));
    Ready();
    card->OnDrag(At({60, 50}));
    // The rub has changed only the mask; the screen shows it once another frame is drawn. The
    // camera clears to black, so blue drops to 0 where the cover is gone.
    w.Step();
    auto screen = renderer->GetDisplay().ReadScreen();
    EXPECT_LT(screen->GetPixel(60, 50).b, 0.1f) << "scratched: the cover is gone there";
    EXPECT_GT(screen->GetPixel(140, 50).b, 0.9f) << "untouched: the blue cover shows";
}

TEST_F(ScratchCards, RubTimeIsSummedFromFrameTimesAndEndsTheGameAtTheLimit) {
    MakeCard({160, 80});
    handler->_maxScoreBeforeContinue = 1;
    auto* machine = cardObject->Add<StateMachine>();
    machine->AddState("Playing");
    machine->AddState("Ended");
    machine->AddTransition("Playing", "EndGameExternal", "Ended");
    handler->_externalStateMachine = Ref<StateMachine>(machine);
    Ready();
    // No step runs between the rubs, so each adds the same frame time of 1/60 s, and 59 of them
    // stay just under the limit of 1.
    for (int i = 0; i < 59; ++i) {
        card->OnDrag(At({60, 50}));
    }
    EXPECT_NEAR(59.0f / 60.0f, handler->Score(), 1e-4f);
    EXPECT_EQ("Playing", machine->CurrentState());
    card->OnDrag(At({60, 50}));
    // Sixty float additions of 1/60 may end a hair below 1, so a 61st rub makes sure that the
    // limit is passed.
    card->OnDrag(At({60, 50}));
    EXPECT_EQ("Ended", machine->CurrentState());
    bool logged = false;
    for (const auto& [level, text] : w.Log.Lines) {
        // rfind with position 0 matches only at the start of the line, so this is a prefix test.
        logged = logged || text.rfind("current score", 0) == 0;
    }
    EXPECT_TRUE(logged);
}

TEST_F(ScratchCards, RubsThatCannotScoreAreIgnored) {
    MakeCard({160, 80});
    card->OnDrag(At({60, 50})); // before the layout wait
    Ready();
    card->CanDraw = false;
    card->OnDrag(At({60, 50}));
    card->OnPointerClick(At({60, 50}));
    // An exact comparison is right here: nothing may have been added, neither by the rub before
    // the wait nor by the drag and the click while CanDraw was off.
    EXPECT_EQ(0.0f, handler->Score());
    card->CanDraw = true;
    card->OnDrag(At({60, 50}));
    EXPECT_NEAR(1.0f / 60.0f, handler->Score(), 1e-5f) << "only the last rub scored";
}

TEST_F(ScratchCards, AtTheLimitTheCardFadesToAFaintSeeThroughWhite) {
    MakeCard({160, 80});
    card->Color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    // With a limit of 0 the first rub already reaches it and starts the fade.
    handler->_maxScoreBeforeContinue = 0;
    Ready();
    card->OnDrag(At({60, 50}));
    // One second in, alpha is still on its way from 1 to 0.2; after 2.2 s in all the fade must be
    // over.
    w.StepSeconds(1.0);
    EXPECT_GT(card->Color.a, 0.2f);
    EXPECT_LT(card->Color.a, 1.0f);
    w.StepSeconds(1.2);
    EXPECT_NEAR(1.0f, card->Color.r, 1e-4f);
    EXPECT_NEAR(0.2f, card->Color.a, 1e-4f);
    Color shown = card->CardMaterial()->GetColor("_Color");
    EXPECT_NEAR(0.2f, shown.a, 1e-4f) << "the card material follows the fade";
    // Green started at 0.4, so this shows that the material follows the whole colour and not just
    // alpha.
    EXPECT_NEAR(1.0f, shown.g, 1e-4f);
}

TEST_F(ScratchCards, AClickThroughAScratchedSpotIsReportedAndPaintsAgain) {
    MakeCard({160, 80});
    // At half intensity a spot needs two clicks to become fully red, which lets the test see each
    // side of the 0.9 threshold. A click looks at the red first and paints afterwards, so only the
    // third one finds a scratched spot.
    card->intensity = 0.5f;
    int through = 0;
    card->OnClickThroughTransparency.AddListener([&](const std::vector<Value>& args) {
        ++through;
        ASSERT_EQ(1u, args.size());
        EXPECT_EQ(60, args[0]["Position"][0].get<int>());
    });
    Ready();
    card->OnPointerClick(At({60, 50})); // fresh: red 0 before, 0.5 after
    EXPECT_EQ(0, through);
    EXPECT_NEAR(0.5f, MaskRed({0.25f, 0.5f}), 0.05f);
    card->OnPointerClick(At({60, 50})); // 0.5 is not above 0.9
    EXPECT_EQ(0, through);
    card->OnPointerClick(At({60, 50})); // now red 1
    EXPECT_EQ(1, through);
    EXPECT_NEAR(3.0f / 60.0f, handler->Score(), 1e-5f);

    card->OnBeginDrag(At({60, 50}));
    // The spot is fully red, so this click would be reported if no drag were under way.
    card->OnPointerClick(At({60, 50})); // ignored during a drag
    EXPECT_EQ(1, through);
}

TEST_F(ScratchCards, PositionsOnTheImageFollowItsDrawnPicture) {
    MakeCard({160, 80}, false);
    auto tall = Texture::Create(40, 80); // half as wide as high
    tall->Apply();
    card->SetSprite(Sprite::Create(tall, Vec4(0.0f), {0.5f, 0.5f}, 100.0f));
    struct Case {
        bool Preserve;
        Vec2 Screen;
        Vec2 Expected;
    };
    // Preserved, the 2:1 picture is drawn 40 wide in the middle of the 160 x 80 rectangle
    // (screen x 80..120); the screen's y runs down.
    for (Case c : {Case{false, {20, 90}, {0, 0}}, Case{false, {100, 50}, {0.5f, 0.5f}},
                   Case{false, {180, 10}, {1, 1}}, Case{true, {100, 50}, {0.5f, 0.5f}},
                   Case{true, {80, 90}, {0, 0}}, Case{true, {40, 50}, {-1, 0.5f}}}) {
        card->PreserveAspect = c.Preserve;
        // A start value that no case expects, so a call that leaves uv unwritten fails the checks.
        // The 5 further down does the same for the null card, which must return false and still
        // set uv to zero.
        Vec2 uv{-9.0f};
        ASSERT_TRUE(ScratchCardUtility::GetPositionOnImage01(card, c.Screen, nullptr, uv));
        EXPECT_NEAR(c.Expected.x, uv.x, 1e-3f) << c.Screen.x << "," << c.Screen.y << " " << c.Preserve;
        EXPECT_NEAR(c.Expected.y, uv.y, 1e-3f) << c.Screen.x << "," << c.Screen.y << " " << c.Preserve;
    }
    Vec2 uv{5.0f};
    EXPECT_FALSE(ScratchCardUtility::GetPositionOnImage01(nullptr, {0, 0}, nullptr, uv));
    EXPECT_EQ(Vec2(0.0f), uv);
}

TEST_F(ScratchCards, AMissingShaderOrMaterialIsReportedAndTheGameRunsOn) {
    MakeCard({160, 80});
    card->scratchSplatShader = AssetRef<Shader>();
    Ready();
    card->OnDrag(At({60, 50}));
    EXPECT_EQ(nullptr, card->SplatMap());
    // Fatal on purpose: the next line takes the last log line, which must exist.
    ASSERT_EQ(1, w.Log.Count(LogLevel::Error));
    EXPECT_NE(std::string::npos, w.Log.Lines.back().second.find("scratchSplatShader is not set"));

    test::TestWorld world;
    Object* canvasObject = world.Make("Canvas");
    canvasObject->Add<Canvas>();
    Object* o = world.Make("Card", canvasObject);
    o->Add<UIRect>();
    auto* bare = o->Add<ScratchCard>();
    bare->scratchSplatShader = AssetRef<Shader>(ContentShader("Splat.glsl"));
    world.StepSeconds(0.2);
    EXPECT_NE(nullptr, bare->SplatMap()) << "rubbing still scores without a card material";
    EXPECT_EQ(1, world.Log.Count(LogLevel::Error));
}

TEST_F(ScratchCards, DisablingFreesTheMaskAndEnablingMakesAFreshOne) {
    MakeCard({160, 80});
    Ready();
    card->OnDrag(At({60, 50}));
    card->SetEnabled(false);
    EXPECT_EQ(nullptr, card->SplatMap());
    EXPECT_FALSE(card->CardMaterial()->HasProperty("_SplatTex"));
    card->SetEnabled(true);
    // The enabled card is given the layout wait again before its new mask is read.
    Ready();
    ASSERT_NE(nullptr, card->SplatMap());
    // The earlier rub painted this very spot, so low red means that the old mask was not reused.
    EXPECT_LT(MaskRed({0.25f, 0.5f}), 0.05f);
}
