/*
 * Plays the flappy mini game through its three cooperating parts: the character takes taps, the
 * controller runs the start, score, game over and restart, and the level manager holds the speed.
 * The first tap on the character starts the run through the controller, EndGame stops it, and
 * StartAgain returns to the start screen, where the character waits without gravity. Tests call
 * these methods directly and then step the world, because fades, pops and physics need time to
 * pass. A separate test places cloud obstacles by sending the pool's spawn event by hand.
 */
#include "game/minigames/flappy/Flappy.h"
#include "game/minigames/flappy/FlappyCloudPenguin.h"
#include "game/minigames/flappy/FlappyGameController.h"
#include "game/minigames/runner/LevelManager.h"
#include "platform/fsm/StateMachine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/toolkit/PoolableObject.h"
#include "platform/toolkit/RunManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

// A flappy level: run manager, level (no countdown), the character on a body, a score text, a
// start screen with an image below it, a game-over screen of three elements, an obstacle spawner
// object and the story's machine, which counts "EndGameExternal".
class FlappyTest : public ::testing::Test {
protected:
    void SetUp() override {
        run = t.Make("Run")->Add<toolkit::RunManager>();
        Object* player = t.Make("Flappy");
        auto* body = player->Add<Rigidbody2D>();
        // No gravity while waiting; starting the run is what sets the scale to 4.
        body->GravityScale = 0.0f;
        player->Add<CircleCollider2D>();
        flappy = player->Add<Flappy>();
        flappy->FlapForce = Vec3(0.0f, 5.0f, 0.0f);
        flappy->CooldownBetweenFlaps = 0.5f;
        level = t.Make("Level")->Add<LevelManager>();
        level->StartingPosition = Ref<Object>(t.Make("Start"));
        level->PlayableCharacters = {Ref<toolkit::PlayableCharacter>(flappy)};
        level->MaximumSpeed = 20.0f;
        // No intro fade, so the level is ready after the single step at the end of this method.
        level->IntroFadeDuration = 0.0f;
        Object* ui = t.Make("Ui");
        score = t.Make("Score", ui)->Add<RichText>();
        score->SetText("0");
        startScreen = t.Make("StartScreen", ui)->Add<Image>();
        startChild = t.Make("Title", &startScreen->GetObject())->Add<Image>();
        gameOver = t.Make("GameOver", ui);
        for (int i = 0; i < 3; ++i) {
            t.Make("Element" + std::to_string(i), gameOver);
        }
        gameOver->SetActive(false);
        pipes = t.Make("Pipes");
        pipes->SetActive(false);
        machine = t.Make("Story")->Add<StateMachine>();
        machine->AddState("Playing");
        machine->AddState("Done");
        // Reaching "Done" is the proof that the event arrived, as no other transition leads there.
        machine->AddTransition("Playing", "EndGameExternal", "Done");
        controller = t.Make("Controller")->Add<FlappyGameController>();
        controller->_scoreField = Ref<RichText>(score);
        controller->_levelManager = Ref<LevelManager>(level);
        controller->_pipeSpawner = Ref<Object>(pipes);
        controller->_player = Ref<Object>(player);
        controller->_gameOverScreenParent = Ref<Object>(gameOver);
        controller->_startScreen = Ref<Image>(startScreen);
        controller->_externalStateMachine = Ref<StateMachine>(machine);
        controller->OnJump.AddListener([this](const auto&) { ++jumps; });
        // The character and the controller refer to each other, so this link can be set only once
        // both exist.
        flappy->_gameController = Ref<FlappyGameController>(controller);
        // One step lets the components start; after it the run is already in progress, though the
        // character is still waiting for a tap.
        t.Step();
    }

    Rigidbody2D& Body() { return *flappy->GetObject().Get<Rigidbody2D>(); }

    pw::test::TestWorld t;
    toolkit::RunManager* run = nullptr;
    Flappy* flappy = nullptr;
    LevelManager* level = nullptr;
    RichText* score = nullptr;
    Image* startScreen = nullptr;
    Image* startChild = nullptr;
    Object* gameOver = nullptr;
    Object* pipes = nullptr;
    StateMachine* machine = nullptr;
    FlappyGameController* controller = nullptr;
    int jumps = 0;
};

TEST_F(FlappyTest, TheFirstTapStartsTheRunAndFlapsTapsWithinTheCooldownDoNot) {
    EXPECT_EQ(run->Status(), toolkit::RunStatus::GameInProgress);
    // A kinematic body is not moved by forces or gravity, so the character hangs still until the
    // first tap.
    EXPECT_TRUE(Body().IsKinematic());
    flappy->MainActionStart();
    EXPECT_TRUE(flappy->IsActive());
    EXPECT_TRUE(pipes->ActiveSelf());
    EXPECT_FALSE(Body().IsKinematic());
    EXPECT_FLOAT_EQ(Body().GravityScale, 4.0f);
    EXPECT_EQ(jumps, 1);
    t.StepSeconds(0.2);
    flappy->MainActionStart();
    // Only 0.2 s have passed of the 0.5 s cooldown.
    EXPECT_EQ(jumps, 1);
    t.StepSeconds(0.4);
    flappy->MainActionStart();
    // The accepted flap was 0.2 + 0.4 = 0.6 s ago. The ignored tap was only 0.4 s ago, so a tap
    // that is turned down must not restart the cooldown.
    EXPECT_EQ(jumps, 2);
    t.Step(2);
    EXPECT_GT(Body().Velocity().y, 2.5f); // set to the flap force, then pulled down a little
    EXPECT_LE(Body().Velocity().y, 5.0f);
    t.StepSeconds(1.0);
    // The tap gave an upward speed of 5 once; with no further flap, gravity at scale 4 uses it up
    // within the second.
    EXPECT_LT(Body().Velocity().y, 0.0f); // falling under gravity
}

TEST_F(FlappyTest, GapsCountUpTheScoreAndARestartShowsZeroFadedOut) {
    flappy->MainActionStart();
    for (int i = 0; i < 3; ++i) {
        controller->AddScore();
    }
    EXPECT_EQ(score->GetText(), "3");
    controller->EndGame();
    controller->StartAgain();
    // Time for the score to fade out; the text has to be back at "0" by then as well.
    t.StepSeconds(0.2);
    EXPECT_EQ(score->GetText(), "0");
    EXPECT_NEAR(score->Color.a, 0.0f, 1e-4f);
    EXPECT_FALSE(flappy->IsActive());
    // A restart takes gravity away again, or the character would fall behind the start screen.
    EXPECT_FLOAT_EQ(Body().GravityScale, 0.0f);
}

TEST_F(FlappyTest, AHitStopsTheWorldForGoodAndPopsInTheGameOverScreen) {
    flappy->MainActionStart();
    t.StepSeconds(0.5);
    controller->EndGame();
    // These two take effect inside EndGame itself, before any step.
    EXPECT_FALSE(flappy->IsEnabled());
    EXPECT_FALSE(pipes->ActiveSelf());
    t.StepSeconds(1.0);
    EXPECT_EQ(level->Speed(), 0.0f);
    EXPECT_TRUE(gameOver->ActiveSelf());
    EXPECT_NEAR(gameOver->Child(0)->LocalScale().x, 1.0f, 0.05f);
    // The elements pop in one after another: 1 s after the hit the first is near full size while
    // the third is clearly smaller. After 2.5 s the third has finished too.
    EXPECT_LT(gameOver->Child(2)->LocalScale().x, 0.9f); // still waiting out its delay or popping
    t.StepSeconds(1.5);
    EXPECT_NEAR(gameOver->Child(2)->LocalScale().x, 1.0f, 1e-4f);
    int before = jumps;
    flappy->MainActionStart(); // the crashed character ignores taps
    EXPECT_EQ(jumps, before);
}

TEST_F(FlappyTest, ARestartBringsTheStartScreenBackAtSpeedThreeAndLeavingEndsTheGame) {
    flappy->MainActionStart();
    t.StepSeconds(1.2); // the start screen has faded out
    // The title is a child of the start screen's image, so its alpha shows that the fade reaches
    // the images below as well.
    EXPECT_NEAR(startChild->Color.a, 0.0f, 1e-4f);
    controller->EndGame();
    controller->StartAgain();
    EXPECT_FLOAT_EQ(level->Speed(), 3.0f);
    // The maximum is untouched, so the speed of 3 is set by the restart and is not a result of a
    // lower limit.
    EXPECT_FLOAT_EQ(level->MaximumSpeed, 20.0f);
    EXPECT_FALSE(gameOver->ActiveSelf());
    // EndGame had disabled the character; without this it would ignore the tap that starts the
    // next run.
    EXPECT_TRUE(flappy->IsEnabled());
    // The start screen fades in again, parent and child alike, in a little over a second at most.
    t.StepSeconds(1.1);
    EXPECT_NEAR(startChild->Color.a, 1.0f, 1e-4f);
    EXPECT_NEAR(startScreen->Color.a, 1.0f, 1e-4f);
    controller->ExitGame();
    t.Step();
    EXPECT_EQ(machine->CurrentState(), "Done");
}

TEST(FlappyCloudPenguin, HangsFromTheTopAboveTheMiddleAndStandsOnTheBottomOtherwise) {
    pw::test::TestWorld t;
    // Zero is included because it is the border case: only a height above 0 hangs from the top.
    for (float y : {1.0f, 0.0f, -1.0f}) {
        Object* o = t.Make("Cloud");
        auto* renderer = o->Add<SpriteRenderer>();
        renderer->SetSprite(Sprite::Create(Texture::Create(100, 600))); // one unit wide, six high
        o->Add<toolkit::PoolableObject>();
        auto* placer = o->Add<FlappyCloudPenguin>();
        placer->SkyBottomY = -5.0f;
        placer->SkyTopY = 5.0f;
        o->SetPosition(Vec3(2.0f, y, 3.0f));
        // Measured before the spawn event, while the scale is still 1.
        float height = renderer->GetBounds().Size().y;
        ASSERT_GT(height, 2.0f);
        // Stands in for the pool. No frame is stepped in between, so the placer has to do its work
        // as soon as the event comes.
        o->Get<toolkit::PoolableObject>()->TriggerOnSpawnComplete();
        Vec3 p = o->Position();
        EXPECT_EQ(p.x, 2.0f);
        // The depth of 3 is reset to 0, while x stays as the spawner chose it.
        EXPECT_EQ(p.z, 0.0f);
        if (y > 0.0f) {
            // Mirrored in y, so that the sprite's top end points down into the sky.
            EXPECT_EQ(o->LocalScale(), Vec3(1.0f, -1.0f, 1.0f));
            EXPECT_LE(p.y, 5.0f + height * 0.5f - 1.0f + 1e-4f);
            // With a height of 6 the centre lies between 5 + 3 - 4 = 4 and 5 + 3 - 1 = 7, so the
            // obstacle reaches 1 to 4 units into the sky. The 1e-4 allows for float rounding.
            EXPECT_GE(p.y, 5.0f + height * 0.5f - (height - 2.0f) - 1e-4f);
        } else {
            EXPECT_EQ(o->LocalScale(), Vec3(1.0f)) << y;
            EXPECT_GE(p.y, -5.0f - height * 0.5f + 1.0f - 1e-4f);
            // The same range from below: the centre is between -7 and -4, which puts the upper
            // edge between -4 and -1.
            EXPECT_LE(p.y, -5.0f - height * 0.5f + (height - 2.0f) + 1e-4f);
        }
    }
}

} // namespace
} // namespace pw::game
