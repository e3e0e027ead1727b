/*
 * Plays a whack-a-window game in which faces appear in windows for as long as a tween with the id
 * "PeeId" is alive. Faces and windows are drawn from two bags; a tap shuts the window, puts both
 * back at the end of their bags, sends "StartExternal" to the pee machine and schedules ResetTimer
 * for the next face. Once the tween is gone, the game shuts what is still open and is won. Tests
 * must therefore call StartPeeing before the first step, or the game ends at once. They watch the
 * result through CurrentBag, which holds a face index for each window, or -1.
 */
#include "game/pointer/PointerWorld.h"

#include "game/minigames/peeing/PeeingGame.h"
#include "game/minigames/peeing/WhackWindow.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pw::game {
namespace {

// Four windows with their renderers, covers and hints; five faces; the pee machine counts the
// "StartExternal" events it gets (its state S0, S1, ...). Faces come 1 s after a start, and the
// next one 0.5 s after a tap plus that second.
class PeeingGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        machine = p.MakeCounter("Pee", "StartExternal", 12);
        empty = std::make_shared<Sprite>();
        Object* root = p.t.Make("Game");
        game = root->Add<PeeingGame>();
        game->EmptyWindowSprite = AssetRef<Sprite>(empty);
        for (int i = 0; i < 5; ++i) {
            // The sprites are blank, so tests tell them apart by their pointers.
            faces.push_back(std::make_shared<Sprite>());
            game->WindowImages.emplace_back(faces.back());
        }
        for (int i = 0; i < 4; ++i) {
            Object* window = p.t.Make("Window" + std::to_string(i), root);
            // The windows sit at x = -3, -1, 1 and 3. Their colliders are 1.5 wide, which leaves
            // gaps of 0.5, so a tap at a centre hits just one window.
            window->SetPosition(Vec3(-3.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f));
            auto* renderer = window->Add<SpriteRenderer>();
            renderer->Sprite = game->EmptyWindowSprite;
            game->WindowRenderers.emplace_back(renderer);
            auto* cover = p.t.Make("Cover", window)->Add<SpriteRenderer>();
            game->BlockedWindowRenderers.emplace_back(cover);
            Object* hint = p.t.Make("Hint", window);
            hint->SetActive(false);
            game->WindowSignifiers.emplace_back(hint);
            window->Add<BoxCollider2D>()->Size = Vec2(1.5f, 1.5f);
            auto* whack = window->Add<WhackWindow>();
            whack->GameManager = Ref<PeeingGame>(game);
            // The id is the index into the renderer, cover and hint lists, so these have to be
            // filled in the same order as the windows are made.
            whack->WindowId = i;
        }
        // Equal limits take the chance out of the delay: it is 1 s exactly.
        game->MinTimeForNextWindow = 1.0f;
        game->MaxTimeForNextWindow = 1.0f;
        game->ResetDurationAfterClick = 0.5f;
        game->PeeStateMachine = Ref<StateMachine>(machine);
    }

    // A peeing tween that lasts until it is killed.
    void StartPeeing() {
        // The update does nothing; only the tween's id and its being alive matter to the game.
        // 1000 s is longer than any test runs.
        p.W().Get<Tweens>().Add(nullptr, 1000.0f, nullptr, [](Tween&, float) {}).SetId("PeeId");
    }
    void StopPeeing() { p.W().Get<Tweens>().KillById("PeeId"); }

    // The windows that show a face.
    std::vector<int> FaceWindows() const {
        std::vector<int> out;
        for (int w = 0; w < 4; ++w) {
            if (game->CurrentBag()[static_cast<std::size_t>(w)] != -1) {
                out.push_back(w);
            }
        }
        return out;
    }
    int StartExternals() const {
        // The number follows the "S" of the state name. A machine that has not entered a state yet
        // has an empty name and counts as 0, which also keeps stoi from throwing.
        return machine->CurrentState().empty() ? 0 : std::stoi(machine->CurrentState().substr(1));
    }

    test::PointerWorld p;
    StateMachine* machine = nullptr;
    std::shared_ptr<Sprite> empty;
    std::vector<std::shared_ptr<Sprite>> faces;
    PeeingGame* game = nullptr;
};

TEST_F(PeeingGameTest, WithoutPeeingTheGameIsWonOnTheFirstFrame) {
    p.t.Step();
    EXPECT_TRUE(game->IsWinState);
    EXPECT_FALSE(game->IsRunning());
    EXPECT_TRUE(p.t.Log.Has(LogLevel::Log, "winning?"));
    EXPECT_TRUE(p.t.Log.Has(LogLevel::Log, "It is done"));
    // No window was open, so winning had nothing to shut and sent no event.
    EXPECT_EQ(StartExternals(), 0);
    // Twice the delay of a face, to show that a finished game brings no more of them.
    p.t.StepSeconds(2.0);
    EXPECT_TRUE(FaceWindows().empty());
}

TEST_F(PeeingGameTest, OneFaceShowsUpAfterTheDelayAndNoMore) {
    StartPeeing();
    p.t.Step();
    EXPECT_TRUE(FaceWindows().empty());
    // The delay of 1 s plus a little slack for whole frames.
    p.t.StepSeconds(1.05);
    std::vector<int> shown = FaceWindows();
    ASSERT_EQ(shown.size(), 1u);
    int w = shown[0];
    int face = game->CurrentBag()[static_cast<std::size_t>(w)];
    EXPECT_EQ(game->WindowRenderers[static_cast<std::size_t>(w)]->Sprite.Get(),
              faces[static_cast<std::size_t>(face)].get());
    EXPECT_FALSE(game->BlockedWindowRenderers[static_cast<std::size_t>(w)]->IsEnabled());
    EXPECT_TRUE(game->WindowSignifiers[static_cast<std::size_t>(w)]->ActiveSelf());
    // A face and a window that are in use leave their bags: 5 - 1 = 4 faces and 4 - 1 = 3 windows
    // remain.
    EXPECT_EQ(game->RandomBag().size(), 4u);
    EXPECT_EQ(game->WindowBag().size(), 3u);
    p.t.StepSeconds(5.0);
    // Time alone brings no second face; the next one waits for a window to be shut.
    EXPECT_EQ(FaceWindows().size(), 1u);
    EXPECT_FALSE(game->IsWinState);
}

TEST_F(PeeingGameTest, ATapShutsTheWindowTellsThePeeMachineAndBringsTheNextFace) {
    StartPeeing();
    p.t.StepSeconds(1.05);
    int w = FaceWindows().at(0);
    int face = game->CurrentBag()[static_cast<std::size_t>(w)];
    // The same formula as in SetUp gives the window's centre, which Px turns into a screen
    // position.
    p.Tap(test::PointerWorld::Px(Vec2(-3.0f + 2.0f * static_cast<float>(w), 0.0f)));
    EXPECT_TRUE(FaceWindows().empty());
    EXPECT_EQ(StartExternals(), 1);
    EXPECT_TRUE(game->EmptyWindows());
    EXPECT_EQ(game->WindowRenderers[static_cast<std::size_t>(w)]->Sprite.Get(), empty.get());
    EXPECT_TRUE(game->BlockedWindowRenderers[static_cast<std::size_t>(w)]->IsEnabled());
    EXPECT_FALSE(game->WindowSignifiers[static_cast<std::size_t>(w)]->ActiveSelf());
    // Both go to the back of their bags, which the test of the face sent back last relies on.
    EXPECT_EQ(game->RandomBag().back(), face);
    EXPECT_EQ(game->WindowBag().back(), w);
    EXPECT_TRUE(game->IsCallPending("ResetTimer"));
    // 0.5 s until ResetTimer and 1 s for the face make 1.5 s, plus slack.
    p.t.StepSeconds(1.6);
    EXPECT_EQ(FaceWindows().size(), 1u);
}

TEST_F(PeeingGameTest, APressShutsOnlyThePressedWindow) {
    StartPeeing();
    p.t.StepSeconds(1.05);
    for (int k = 0; k < 3; ++k) {
        // Calling ResetTimer directly skips the tap, so the earlier faces stay and each round adds
        // one, up to all four windows.
        game->ResetTimer();
        p.t.StepSeconds(1.05);
    }
    ASSERT_EQ(FaceWindows().size(), 4u);
    // Counting down makes the index equal to the number of faces left: after window 3 is shut, 0,
    // 1 and 2 still show theirs.
    for (int w = 3; w >= 0; --w) {
        p.Tap(test::PointerWorld::Px(Vec2(-3.0f + 2.0f * static_cast<float>(w), 0.0f)));
        EXPECT_EQ(FaceWindows().size(), static_cast<std::size_t>(w)) << w;
        EXPECT_EQ(game->CurrentBag()[static_cast<std::size_t>(w)], -1) << w;
    }
    EXPECT_EQ(StartExternals(), 4);
}

TEST_F(PeeingGameTest, TappingAnEmptyWindowSendsAndSchedulesNothing) {
    StartPeeing();
    p.t.Step();
    // Only one step has run, so no window has a face yet.
    game->WhackWindow(2);
    EXPECT_EQ(StartExternals(), 0);
    EXPECT_FALSE(game->IsCallPending("ResetTimer"));
}

TEST_F(PeeingGameTest, TheFaceSentBackLastIsNeverTheNextToShow) {
    StartPeeing();
    p.t.StepSeconds(1.05);
    // The draw is random, so one round could pass by luck; twenty make a repeat very likely to
    // show.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        int w = FaceWindows().at(0);
        game->WhackWindow(w);
        // Read right after the whack, before the next draw changes the bag.
        int returned = game->RandomBag().back();
        p.t.StepSeconds(1.6);
        ASSERT_EQ(FaceWindows().size(), 1u);
        EXPECT_NE(game->CurrentBag()[static_cast<std::size_t>(FaceWindows()[0])], returned);
    }
}

TEST_F(PeeingGameTest, WhenThePeeingEndsEveryOpenWindowIsShutAndTheGameIsWon) {
    StartPeeing();
    p.t.StepSeconds(1.05);
    // A second face: a tap's timer runs while the first face still shows elsewhere.
    game->ResetTimer();
    p.t.StepSeconds(1.05);
    ASSERT_EQ(FaceWindows().size(), 2u);
    StopPeeing();
    p.t.Step();
    EXPECT_TRUE(FaceWindows().empty());
    // Each window shut by the ending sends its own event, just as a tap would.
    EXPECT_EQ(StartExternals(), 2);
    EXPECT_TRUE(game->IsWinState);
    p.t.StepSeconds(3.0);
    EXPECT_TRUE(FaceWindows().empty());
    // The wait is longer than the 1.5 s a tap needs to bring a face, so shutting the windows at
    // the end must not start a new round.
    EXPECT_EQ(StartExternals(), 2);
}

TEST_F(PeeingGameTest, BadWindowsAndAMissingMachineAreReported) {
    StartPeeing();
    // Cleared before the first step, with the peeing already running so that the game is not won.
    game->PeeStateMachine = {};
    p.t.StepSeconds(1.05);
    game->WhackWindow(7);
    EXPECT_TRUE(p.t.Log.HasContaining(LogLevel::Error, "window index 7 is out of range 0 to 3"));
    game->WhackWindow(FaceWindows().at(0));
    EXPECT_TRUE(p.t.Log.HasContaining(LogLevel::Error, "PeeStateMachine is not set"));
    // The missing machine is only reported; the window is shut all the same.
    EXPECT_TRUE(FaceWindows().empty());
}

} // namespace
} // namespace pw::game
