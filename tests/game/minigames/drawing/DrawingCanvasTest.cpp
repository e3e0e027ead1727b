/*
 * Exercises a drawing canvas, its colour and sticker buttons, the lipstick game built around it
 * and the flat-prop dragger, inside a simulated world that moves on only when a test steps it. The
 * base fixture builds the camera, image, game handler and tip; the two derived fixtures run its
 * SetUp first and then add their own objects. Pointer handlers paint into the canvas's pixel
 * buffer at the tip: a press at once, a drag in the next frame. The lipstick handler and the
 * dragger switch the canvas on and off through DoDrawing. References are assigned before the first
 * step, and the buffer is read only after it.
 */
#include "game/minigames/drawing/DrawingCanvas.h"
#include "game/minigames/drawing/LipstickDrawerCollision.h"
#include "game/minigames/drawing/LiptickGameHandler.h"
#include "game/minigames/drawing/SetColorButton.h"
#include "game/minigames/drawing/SetSticker.h"
#include "game/minigames/drawing/SimpleDragger.h"
#include "platform/comic/StepSequencer.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/ui/Canvas.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace pw;
using namespace pw::game;

namespace {

const Color32 kPaper{255, 255, 255, 255};

// A 1280 x 720 screen with a screen canvas of one unit a pixel, a 200 x 100 drawing image in its
// middle (screen x 540..740, y 310..410), and a main camera showing world (0, 0) at the screen's
// centre, 72 pixels a unit. The lipstick's tip sits at world (1, 0.5): screen (712, 324), canvas
// pixel (172, 86).
class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        // A layer's number is its position in this list, so the empty names hold places:
        // "Draggable" is number 8, the value the Dragging fixture passes to SetLayer.
        W().Project().Layers = {"Normal", "Effects", "PointerSkip", "", "", "Screen", "", "", "Draggable"};
        input = &W().Get<Input>();
        Object* cam = t.Make("MainCamera");
        cam->SetPosition({0.0f, 0.0f, -10.0f});
        camera = cam->Add<Camera>();
        camera->IsMain = true;
        Object* ui = t.Make("UI");
        ui->Add<Canvas>()->ReferenceResolution = {1280.0f, 720.0f};
        Object* imageObject = t.Make("Face", ui);
        imageObject->Add<UIRect>()->SetSizeDelta({200.0f, 100.0f});
        image = imageObject->Add<Image>();
        game = t.Make("Game")->Add<LiptickGameHandler>();
        tip = t.Make("Tip");
        tip->SetPosition({1.0f, 0.5f, 0.0f});
        canvas = imageObject->Add<DrawingCanvas>();
        canvas->imageCanvas = Ref<Image>(image);
        canvas->DrawObject = Ref<LiptickGameHandler>(game);
        canvas->DrawPositionTransform = Ref<Object>(tip);
        canvas->LipstickColor = Color(1, 0, 0, 1);
        // No step is taken here, so a test or a derived fixture can still change fields, as the
        // eraser test does with eraseColor, before the canvas builds its buffer.
        canvas->LipstickSize = 2;
    }

    World& W() { return t.TheWorld; }

    // Moves the pointer (taking effect in the next frame) and steps that frame.
    void PointerTo(Vec2 px, const char* kind = "move") {
        char line[128];
        // One script line holds time, kind and screen position, for example "0.500000 down 640.000
        // 360.000". Stamping it with the current time makes it due in the step that follows.
        std::snprintf(line, sizeof line, "%.6f %s %.3f %.3f\n", t.Now(), kind, px.x, px.y);
        input->LoadScriptText(line, "test.txt");
        t.Step();
    }

    // Builds the argument of the canvas's pointer handlers. Both vectors are in screen pixels; a
    // press leaves Delta at zero, while a drag uses it to find where its segment began.
    static Value Event(Vec2 position, Vec2 delta = Vec2(0.0f)) {
        return Value{{"Position", {position.x, position.y}}, {"Delta", {delta.x, delta.y}}};
    }

    // Dereferences without a check, so a test must first have made the step that creates the
    // buffer; until then there may be nothing to refer to.
    TextureDrawingAux& Buffer() { return *canvas->Buffer(); }

    test::TestWorld t;
    // The pointers from here on refer to things living in the test world. The fixture never
    // deletes them, and they must not be used once t is gone.
    Input* input = nullptr;
    Camera* camera = nullptr;
    Image* image = nullptr;
    LiptickGameHandler* game = nullptr;
    Object* tip = nullptr;
    DrawingCanvas* canvas = nullptr;
};

} // namespace

TEST_F(Drawing, TheCanvasIsMadeAtTheImagesSizeWithTheStartBrush) {
    t.Step();
    ASSERT_NE(nullptr, canvas->Buffer());
    EXPECT_EQ(200, Buffer().Width());
    EXPECT_EQ(100, Buffer().Height());
    EXPECT_EQ(kPaper, Buffer().GetPixel(0, 0));
    EXPECT_EQ(2, canvas->DrawingSize());
    EXPECT_EQ(Color(1, 0, 0, 1), canvas->DrawingColor());
    ASSERT_TRUE(image->Sprite);
    // The image must show the buffer's own texture, compared here by address. With a copy, later
    // strokes would change the buffer and never reach the screen.
    EXPECT_EQ(Buffer().Texture(), image->Sprite->GetTexture());
}

// The pointer at screen (640, 360) is canvas pixel (640 - 540, 410 - 360) = (100, 50), well away
// from the tip's (172, 86), so the two checks tell which of them decides where paint goes.
TEST_F(Drawing, ADabLandsAtTheTipNotAtThePointer) {
    t.Step();
    PointerTo({640.0f, 360.0f});
    canvas->PointerDown(Event({640.0f, 360.0f}));
    EXPECT_EQ((Color32{255, 0, 0, 255}), Buffer().GetPixel(172, 86));
    EXPECT_EQ(kPaper, Buffer().GetPixel(100, 50)) << "the pointer's own canvas pixel";
}

TEST_F(Drawing, DragsRequestOneSegmentThatTheNextFramePaints) {
    t.Step();
    PointerTo({640.0f, 360.0f});
    // The segment ends at the tip and starts at the tip minus Delta: 172 - (-40) = 212, so this
    // drag to the left paints x 172 to 212 on row 86.
    canvas->PointerDrag(Event({640.0f, 360.0f}, {-40.0f, 0.0f}));
    EXPECT_EQ(kPaper, Buffer().GetPixel(172, 86)) << "nothing before the frame";
    t.Step();
    EXPECT_TRUE(canvas->IsDrawing);
    EXPECT_EQ(1, canvas->SegmentsDrawn());
    for (int x = 172; x <= 212; x += 4) {
        EXPECT_NE(kPaper, Buffer().GetPixel(x, 86)) << x; // from the previous tip point to the current one
    }
    // No new drag was sent, so this frame has nothing to paint and IsDrawing drops back. The
    // lipstick game depends on this to count only frames with real rubbing.
    t.Step();
    EXPECT_FALSE(canvas->IsDrawing);
}

TEST_F(Drawing, TheEraserAndClearPutTheBackgroundBack) {
    // A fully transparent background shows that the eraser replaces pixels: blending a colour of
    // alpha 0 over the red dab would leave the dab as it was.
    canvas->eraseColor = Color(0, 0, 0, 0);
    t.Step();
    PointerTo({640.0f, 360.0f});
    canvas->PointerDown(Event({640.0f, 360.0f}));
    ASSERT_NE((Color32{0, 0, 0, 0}), Buffer().GetPixel(172, 86));
    canvas->ToggleEraserWithSize(3);
    canvas->PointerDown(Event({640.0f, 360.0f}));
    EXPECT_EQ((Color32{0, 0, 0, 0}), Buffer().GetPixel(172, 86));
    // Back to the pencil and one more dab, so that ClearCanvas has paint to remove; the eraser has
    // just emptied this pixel.
    canvas->TogglePencilWithSize(2);
    canvas->PointerDown(Event({640.0f, 360.0f}));
    canvas->ClearCanvas();
    EXPECT_EQ((Color32{0, 0, 0, 0}), Buffer().GetPixel(172, 86));
}

TEST_F(Drawing, StickersAreStampedCentredOnTheTipThroughTheirButton) {
    t.Step();
    PointerTo({640.0f, 360.0f});
    // An even-sized 10 x 6 stamp has no middle pixel. Its lower-left corner goes to (172 - 5, 86 -
    // 3) = (167, 83), and its last pixel is (167 + 9, 83 + 5) = (176, 88). The checks at x 166 and
    // 177 are the first pixels outside.
    auto sticker = Texture::Create(10, 6);
    sticker->Fill(Color(0, 0, 1, 1));
    auto* button = t.Make("StarButton")->Add<SetSticker>();
    button->texture = AssetRef<Texture>(sticker);
    button->drawingCanvas = Ref<DrawingCanvas>(canvas);
    button->OnClick();
    EXPECT_EQ(DrawingCanvas::Mode::Sticker, canvas->CurrentMode());
    canvas->PointerDown(Event({640.0f, 360.0f}));
    EXPECT_EQ((Color32{0, 0, 255, 255}), Buffer().GetPixel(167, 83)); // lower-left corner
    EXPECT_EQ((Color32{0, 0, 255, 255}), Buffer().GetPixel(176, 88)); // upper-right corner
    EXPECT_EQ(kPaper, Buffer().GetPixel(177, 86));
    EXPECT_EQ(kPaper, Buffer().GetPixel(166, 86));
    // Drags never stroke in sticker mode.
    canvas->PointerDrag(Event({640.0f, 360.0f}, {-40.0f, 0.0f}));
    t.Step();
    // In pencil mode the same drag would have covered x 172 to 212, so pixel 190, beyond the
    // sticker's right edge at 176, would have been painted.
    EXPECT_EQ(kPaper, Buffer().GetPixel(190, 86));
}

TEST_F(Drawing, ColourButtonsSetTheBrush) {
    t.Step();
    auto* button = t.Make("Pink")->Add<SetColorButton>();
    button->color = Color(1, 0.4f, 0.7f, 1);
    button->drawingCanvas = Ref<DrawingCanvas>(canvas);
    // OnClick is called directly, so the test covers what the button hands to the canvas and not
    // how a click finds the button.
    button->OnClick();
    EXPECT_EQ(Color(1, 0.4f, 0.7f, 1), canvas->DrawingColor());
}

TEST_F(Drawing, BadInputIsReportedAndChangesNothing) {
    t.Step();
    PointerTo({640.0f, 360.0f});
    // An empty sticker reference. The log is read after both the toggle and the press, so the test
    // does not fix which of the two reports it.
    canvas->ToggleSticker(AssetRef<Texture>());
    canvas->PointerDown(Event({640.0f, 360.0f}));
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "Sticker texture not set!"));

    // A brush size must be at least 1. A refused size leaves the previous one, here the 2 from the
    // fixture, and this holds for the pencil and the eraser alike.
    canvas->TogglePencilWithSize(0);
    EXPECT_EQ(2, canvas->DrawingSize());
    canvas->ToggleEraserWithSize(-3);
    EXPECT_EQ(2, canvas->DrawingSize());
    EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, "brush size 0 is below 1"));
    EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, "brush size -3 is below 1"));

    // The buttons have no canvas assigned. The message carries the name of the button's object,
    // which is how a designer finds the one left unconnected.
    auto* colour = t.Make("Loose")->Add<SetColorButton>();
    colour->OnClick();
    t.Make("LooseSticker")->Add<SetSticker>()->OnClick();
    EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, "No DrawingCanvas assigned to button (Loose)"));
    EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, "No DrawingCanvas assigned to button (LooseSticker)"));

    canvas->DrawPositionTransform = Ref<Object>();
    std::vector<Color32> before = Buffer().pixels;
    // The pencil is chosen again so that this press would paint if there were a tip; otherwise
    // unchanged pixels could be put down to the empty sticker set earlier.
    canvas->TogglePencilWithSize(2);
    canvas->PointerDown(Event({640.0f, 360.0f}));
    EXPECT_EQ(before, Buffer().pixels);
    EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, "DrawPositionTransform is not set"));

    EXPECT_FALSE(canvas->SaveToFile()) << "this world has no data folder";
}

TEST(DrawingCanvasSetUp, WithoutAnImageTheCanvasSaysSoAndStaysEmpty) {
    test::TestWorld t;
    auto* canvas = t.Make("Canvas")->Add<DrawingCanvas>();
    t.Step();
    EXPECT_EQ(nullptr, canvas->Buffer());
    EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, "imageCanvas is not set"));
    // These calls have no expectations of their own: the test passes when a canvas without a
    // buffer gets through a press with no fields, a clear and another frame without crashing.
    canvas->PointerDown(Value::object());
    canvas->ClearCanvas();
    t.Step();
}

TEST(DrawingCanvasSetUp, SavesLipstickPngIntoTheDataFolder) {
    WorldOptions options = test::TestWorld::DefaultOptions();
    // The folder must be in the options before the world is built from them, since the canvas
    // takes its save path from the world's data folder.
    options.DataDir = test::MakeTempDir();
    test::TestWorld t(options);
    Object* ui = t.Make("UI");
    ui->Add<Canvas>();
    Object* face = t.Make("Face", ui);
    face->Add<UIRect>()->SetSizeDelta({64.0f, 48.0f});
    auto* canvas = face->Add<DrawingCanvas>();
    canvas->imageCanvas = Ref<Image>(face->Add<Image>());
    t.Step();
    ASSERT_TRUE(canvas->SaveToFile());
    // Reading the file back from disk checks the whole path: the 64 x 48 image size becomes the
    // buffer size and then the PNG size.
    auto png = Texture::LoadPng(options.DataDir + "/Lipstick.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(64, png->Width());
    EXPECT_EQ(48, png->Height());
}

// The story hears "saved" only when the picture is on disk: a failed save (here the data folder's
// path is taken by a file, as a full or read-only disk would refuse it) raises OnSaveFailed, and
// the player's next try, once the disk takes it, raises OnSaved.
TEST(DrawingCanvasSetUp, OnlyASaveThatReachedTheDiskIsReportedAsSaved) {
    const std::string dir = test::MakeTempDir();
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.DataDir = dir + "/data";
    // A plain file at the folder's path makes it impossible to create the folder or anything in
    // it, so the first save has to fail.
    test::WriteFile(options.DataDir, "a file where the folder should be");
    test::TestWorld t(options);
    Object* ui = t.Make("UI");
    ui->Add<Canvas>();
    Object* face = t.Make("Face", ui);
    face->Add<UIRect>()->SetSizeDelta({64.0f, 48.0f});
    auto* canvas = face->Add<DrawingCanvas>();
    canvas->imageCanvas = Ref<Image>(face->Add<Image>());
    // Both listeners append to one string, so comparing it whole checks the order of the events
    // and also that each save raises exactly one.
    std::string heard;
    canvas->OnSaved.AddListener([&](const std::vector<Value>&) { heard += "saved "; });
    canvas->OnSaveFailed.AddListener([&](const std::vector<Value>&) { heard += "failed "; });
    t.Step();

    EXPECT_FALSE(canvas->SaveToFile());
    EXPECT_EQ(heard, "failed ");
    EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, "could not save " + options.DataDir + "/Lipstick.png"));

    std::filesystem::remove(options.DataDir);
    EXPECT_TRUE(canvas->SaveToFile()) << "the folder, gone, is made again";
    EXPECT_EQ(heard, "failed saved ");
    EXPECT_TRUE(Texture::LoadPng(options.DataDir + "/Lipstick.png"));
}

// The lipstick game: a kinematic dragger with the spring, a hand on it, the canvas above.
class Lipstick : public Drawing {
protected:
    void SetUp() override {
        // The base set-up comes first because the canvas and the game handler wired together below
        // are created there.
        Drawing::SetUp();
        dragger = t.Make("Dragger");
        dragger->Add<Rigidbody2D>()->BodyType = RigidbodyType::Kinematic;
        spring = dragger->Add<SpringJoint2D>();
        hand = t.Make("Hand");
        hand->SetPosition({-2.0f, -1.0f, 0.0f});
        handBody = hand->Add<Rigidbody2D>();
        // Without gravity the hand stays where the tests put it; otherwise it would fall during
        // the steps and spoil the pose checks.
        handBody->GravityScale = 0.0f;
        juice = t.Make("Juice", hand);
        juice->SetLocalPosition({0.0f, 1.0f, 0.0f});
        end = t.Make("End");
        end->SetPosition({5.0f, -3.0f, 0.0f});
        end->SetRotation(glm::angleAxis(glm::radians(30.0f), Vec3(0, 0, 1)));
        story = t.Make("Story");
        sequencer = story->Add<StepSequencer>();
        // The sequencer needs a step after the first, or the end of the game could not move
        // TargetStep from 0 to 1.
        sequencer->Steps.resize(3);
        game->Canvas = Ref<DrawingCanvas>(canvas);
        game->Dragger = Ref<Object>(dragger);
        game->EndPosTransform = Ref<Object>(end);
        game->Navigator = Ref<Navigator>(story->Add<Navigator>());
        game->HandObject = Ref<Object>(hand);
        game->LipstickJuiceObject = Ref<Object>(juice);
        game->FramesBeforeComplete = 10;
        // The first step comes only after all references are set, because the components start in
        // it. The handler's start position for the hand, (-2, -1), is also in place by now.
        t.Step();
    }

    // Frames in which the canvas paints a segment (as drag events would ask for).
    void Rub(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Asked for again before each step, because a request to draw lasts for one frame.
            canvas->SetDrawPencil();
            t.Step();
        }
    }

    Object* dragger = nullptr;
    SpringJoint2D* spring = nullptr;
    Object* hand = nullptr;
    Rigidbody2D* handBody = nullptr;
    Object* juice = nullptr;
    Object* end = nullptr;
    Object* story = nullptr;
    StepSequencer* sequencer = nullptr;
};

// Three things are needed before lipstick is used up: the spring holds the hand, CanDraw is true
// and the canvas is painting. The test leaves out one at a time and expects a count of 0, then
// joins all three.
TEST_F(Lipstick, TheLipstickIsOnlyUsedWhileHeldOnTheLips) {
    Rub(20); // not held: the canvas is switched off
    EXPECT_FALSE(canvas->DoDrawing);
    EXPECT_EQ(0, game->Counter());
    // Connecting the hand's body to the spring is what counts as holding the lipstick; the handler
    // then switches DoDrawing on.
    spring->SetConnectedBody(handBody);
    game->CanDraw = false; // held, but off the lips
    Rub(20);
    EXPECT_TRUE(canvas->DoDrawing);
    EXPECT_EQ(0, game->Counter());
    t.Step(); // the last painted frame is read by the next physics step
    game->CanDraw = true;
    t.Step(5); // held on the lips, but not drawing
    EXPECT_EQ(0, game->Counter());
    Rub(3);
    // Only a range is checked, 1 to 3 for three painted frames, because counting happens in
    // physics steps, which need not line up one to one with frames.
    EXPECT_GT(game->Counter(), 0);
    EXPECT_LT(game->Counter(), 4);
    EXPECT_LT(juice->LocalPosition().y, 1.0f);
}

TEST_F(Lipstick, UsedUpTheHandGoesToTheEndPoseAndTheStoryMovesOn) {
    // CanDraw is not set here, so the count relies on it starting out true. The 20 frames of
    // rubbing leave room to reach the limit of 10.
    spring->SetConnectedBody(handBody);
    Rub(20);
    ASSERT_TRUE(game->IsGameOver());
    EXPECT_EQ(10, game->Counter());
    // The juice starts at local y 1 and ends at 1 - 1.5 = -0.5 when the count is full.
    EXPECT_NEAR(-0.5f, juice->LocalPosition().y, 1e-4f); // sunk by 1.5
    EXPECT_FALSE(dragger->ActiveSelf());
    EXPECT_FALSE(canvas->DoDrawing);
    Rub(20); // nothing counts any more
    EXPECT_EQ(10, game->Counter());
    // The order matters: the hand has reached the end pose while the story is still at step 0, and
    // only the further 0.3 seconds bring step 1 and give the dragger and the canvas back.
    t.StepSeconds(1.0);
    EXPECT_NEAR(5.0f, hand->Position().x, 1e-3f);
    EXPECT_NEAR(-3.0f, hand->Position().y, 1e-3f);
    EXPECT_NEAR(30.0f, glm::degrees(glm::roll(hand->Rotation())), 0.1f);
    EXPECT_EQ(0, sequencer->TargetStep);
    t.StepSeconds(0.3);
    EXPECT_EQ(1, sequencer->TargetStep);
    EXPECT_TRUE(dragger->ActiveSelf());
    EXPECT_TRUE(canvas->DoDrawing);

    // A reset must undo the whole run: the count, the hand's position and rotation, and the height
    // of the juice return to their values from before play.
    game->ResetGame();
    EXPECT_FALSE(game->IsGameOver());
    EXPECT_EQ(0, game->Counter());
    EXPECT_NEAR(-2.0f, hand->Position().x, 1e-4f);
    EXPECT_NEAR(1.0f, juice->LocalPosition().y, 1e-4f);
    EXPECT_NEAR(0.0f, glm::degrees(glm::roll(hand->Rotation())), 1e-3f);
}

// The fixture has no lips object, so the error is already logged by the step at the end of SetUp;
// the test needs no step of its own.
TEST_F(Lipstick, AFaceWithoutLipsIsReported) {
    EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, "LiptickGameHandler on 'Game': no lips collider"));
}

TEST_F(Lipstick, TheTipTellsTheGameWhetherItIsOverTheLips) {
    hand->SetPosition({0.0f, 0.0f, 0.0f});
    auto* tipCollider = hand->Add<BoxCollider2D>();
    tipCollider->IsTrigger = true;
    hand->Add<LipstickDrawerCollision>()->GameHandler = Ref<LiptickGameHandler>(game);
    // Starts from false, so the true expected below can come only from the contact between tip and
    // lips.
    game->CanDraw = false;
    W().Project().Tags = {"Untagged", "Obstacle"};
    Object* lips = t.Make("Lips");
    lips->SetTag("Obstacle");
    lips->SetPosition({0.0f, 0.0f, 0.0f});
    lips->Add<BoxCollider2D>()->IsTrigger = true;
    // Contacts are found in physics steps, so some time has to pass after placing or moving a
    // collider before CanDraw follows.
    t.StepSeconds(0.1);
    EXPECT_TRUE(game->CanDraw);
    hand->SetPosition({8.0f, 0.0f, 0.0f});
    t.StepSeconds(0.1);
    EXPECT_FALSE(game->CanDraw);
}

// The flat-prop dragger over a canvas.
class Dragging : public Drawing {
protected:
    void SetUp() override {
        Drawing::SetUp();
        Object* o = t.Make("Dragger");
        dragger = o->Add<SimpleDragger>();
        dragger->DragCamera = Ref<Camera>(camera);
        dragger->DrawingCanvas = Ref<DrawingCanvas>(canvas);
        // The two corners are upper left and lower right: x may run from -5 to 5 and y from -4 to
        // 4.
        dragger->TopBounds = {-5.0f, 4.0f};
        dragger->BottomBounds = {5.0f, -4.0f};
        prop = t.Make("Sticker");
        prop->SetLayer(8);
        prop->Add<BoxCollider2D>()->Size = {1.0f, 1.0f};
        t.Step();
    }

    // Screen pixel of a world point.
    static Vec2 Px(Vec2 world) { return {640.0f + world.x * 72.0f, 360.0f - world.y * 72.0f}; }

    SimpleDragger* dragger = nullptr;
    Object* prop = nullptr;
};

TEST_F(Dragging, APressOnTheDraggerPicksThePropUpAndMovesItInsideTheBounds) {
    PointerTo(Px({0.2f, 0.1f}), "down");
    // The press handler is called by hand because this dragger has no collider of its own that the
    // pointer could hit. The scripted "down" before it puts the pointer over the prop.
    dragger->OnPointerDown(PointerEvent{});
    t.Step();
    ASSERT_TRUE(dragger->IsHolding());
    EXPECT_EQ(prop, dragger->DraggedObject());
    EXPECT_TRUE(canvas->DoDrawing);
    // The prop was grabbed 0.2 right of and 0.1 above its centre, so a pointer at (2.2, 1.1) puts
    // the centre at (2, 1). The tolerance of 0.02 is a little more than one pixel, 1/72 of a unit.
    PointerTo(Px({2.2f, 1.1f}));
    EXPECT_NEAR(2.0f, prop->Position().x, 0.02f); // the grab offset is kept
    EXPECT_NEAR(1.0f, prop->Position().y, 0.02f);
    EXPECT_TRUE(t.Log.HasContaining(LogLevel::Log, "current pos("));
    PointerTo(Px({2.2f, 1.1f}), "up");
    t.Step();
    EXPECT_FALSE(dragger->IsHolding());
    EXPECT_FALSE(canvas->DoDrawing);
}

TEST_F(Dragging, APressElsewhereNeverStartsADrag) {
    PointerTo(Px({0.0f, 0.0f}), "down"); // over the prop, but not on the dragger's own collider
    t.Step(3);
    EXPECT_FALSE(dragger->IsHolding());
    EXPECT_FALSE(canvas->DoDrawing);
}

// With both corners at zero no position lies strictly between them, so each move is refused. The
// pointer goes from x 0.2 to 0.45, which would otherwise carry the prop to 0.25.
TEST_F(Dragging, ZeroBoundsNeverLetAPickedItemMove) {
    dragger->TopBounds = Vec2(0.0f);
    dragger->BottomBounds = Vec2(0.0f);
    PointerTo(Px({0.2f, 0.1f}), "down");
    dragger->OnPointerDown(PointerEvent{});
    for (int i = 1; i <= 5; ++i) {
        PointerTo(Px({0.2f + 0.05f * static_cast<float>(i), 0.1f}));
    }
    EXPECT_NEAR(0.0f, prop->Position().x, 1e-5f);
    EXPECT_NEAR(0.0f, prop->Position().y, 1e-5f);
}

TEST_F(Dragging, TheBoundsAreStrict) {
    struct Case {
        Vec3 Input;
        bool Inside;
    };
    for (Case c :
         {Case{{0, 0, 0}, true}, Case{{-5, 0, 0}, false}, Case{{5, 0, 0}, false}, Case{{0, 4, 0}, false},
          Case{{0, -4, 0}, false}, Case{{4.99f, 3.99f, 0}, true}, Case{{6, 0, 0}, false}}) {
        EXPECT_EQ(c.Inside, dragger->CheckInputBounds(c.Input)) << c.Input.x << "," << c.Input.y;
        // CheckInputBounds also sets the holding state, in both directions: an outside point ends
        // the hold, and the later inside point (4.99, 3.99) starts it again without a press.
        EXPECT_EQ(c.Inside, dragger->IsHolding());
    }
}
