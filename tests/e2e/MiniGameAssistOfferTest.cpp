// The demo's offer to skip a mini-game, as a mini-game scene would use it, and in every game of
// the demo that the player can lose.
#include "e2e/DemoScene.h"

#include "game/controls/KeyControls.h"
#include "game/minigames/car/CarGameHandler.h"
#include "game/minigames/flappy/FlappyGameController.h"
#include "game/story/MiniGameAssist.h"
#include "platform/core/ObjectReader.h"
#include "platform/fsm/StateMachine.h"
#include "platform/input/Input.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/uikit/KeyboardFocus.h"
#include "platform/uikit/UIKitButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace pw::e2e {
namespace {

TEST(MiniGameAssistOffer, TheSkipButtonOfTheTemplateEndsTheGameAsAWin) {
    DemoScene demo("Chapter2b");
    Object* game = demo.W().CreateObject("Game");
    // The game stays inactive until the listener and the offer are both attached, so it never runs
    // a frame half set up.
    game->SetActive(false);
    auto* assist = game->Add<game::MiniGameAssist>();
    int wins = 0;
    assist->OnSkip.AddListener([&](const std::vector<Value>&) { ++wins; });
    auto offerTemplate = demo.W().Assets().Load<Template>("templates/MiniGameAssistOffer.json");
    ASSERT_TRUE(offerTemplate);
    Object* offer = demo.W().Clone(*offerTemplate, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(offer, nullptr);
    assist->Offer = Ref<Object>(offer);
    game->SetActive(true);
    demo.T.Step();
    // The offer must be hidden after the first frame, before any failure is reported.
    EXPECT_FALSE(offer->ActiveSelf());
    assist->ReportFailure();
    // The second failure is the one after which the offer has to show.
    assist->ReportFailure();
    EXPECT_TRUE(offer->ActiveSelf());
    offer->Find("Card/RetryButton")->Get<UIKitButton>()->Click();
    EXPECT_FALSE(offer->ActiveSelf());
    // Retry closed the offer without a win. After one more failure the skip button is clicked, and
    // the total of one win shows that only the skip counted.
    assist->ReportFailure();
    offer->Find("Card/SkipButton")->Get<UIKitButton>()->Click();
    EXPECT_FALSE(offer->ActiveSelf());
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(demo.T.Log.Count(LogLevel::Error), 0);
}

// Taps the screen in the next frame and lets `after` seconds pass.
void Tap(DemoScene& demo, int x, int y, double after) {
    char line[96];
    std::snprintf(line, sizeof line, "%.4f tap %d %d\n", demo.T.Now() + 0.05, x, y);
    ASSERT_TRUE(demo.W().Get<Input>().LoadScriptText(line, "taps"));
    demo.T.StepSeconds(after);
}

// A game of the demo that the player can lose, in its chapter.
struct LosableGame {
    const char* Scene;
    const char* Machine;      // the chapter's machine, which a win moves on
    const char* PlayingState; // its state while the game runs
    std::function<void(DemoScene&)> Start;
    std::function<void(DemoScene&)> Fail;  // one failure, as the game ends a run
    std::function<void(DemoScene&)> Retry; // the player's "again"
    std::function<void(DemoScene&)> Win;   // the game's own win
    double Settle = 0.0;                   // seconds a win takes to reach the machine
    bool GameOverCard = true;              // a failure shows a card (with "Again") under the offer
};

game::CarGameHandler* CarGame(DemoScene& demo) {
    auto all = demo.W().FindAll<game::CarGameHandler>(true);
    return all.empty() ? nullptr : all.front();
}

game::FlappyGameController* Flappy(DemoScene& demo) {
    auto all = demo.W().FindAll<game::FlappyGameController>(true);
    return all.empty() ? nullptr : all.front();
}

std::vector<LosableGame> LosableGames() {
    return {
        {"Chapter8", "Strip", "Flight",
         [](DemoScene& demo) {
             demo.T.StepSeconds(3.0);
             Tap(demo, 640, 600, 1.5); // turns to the flight
         },
         [](DemoScene& demo) { Flappy(demo)->EndGame(); },
         [](DemoScene& demo) { Flappy(demo)->StartAgain(); },
         [](DemoScene& demo) { Flappy(demo)->ExitGame(); }},
        // The car game: three crashes into traffic lose a level, which starts over by itself;
        // a won level glides the car back before the story moves on.
        {"Chapter6", "Strip", "Level1",
         [](DemoScene& demo) {
             demo.T.StepSeconds(2.5);
             Tap(demo, 640, 600, 1.0); // turns to the road
         },
         [](DemoScene& demo) {
             for (int crash = 0; crash < 3; ++crash) {
                 demo.T.StepSeconds(1.2);
                 CarGame(demo)->OnObstacleHit();
             }
         },
         [](DemoScene&) {}, [](DemoScene& demo) { CarGame(demo)->WinGame(); }, 1.0,
         false}, // a lost level starts over by itself
    };
}

StateMachine* MachineOf(DemoScene& demo, const LosableGame& game) {
    Object* o = demo.Find(game.Machine);
    return o != nullptr ? o->Get<StateMachine>() : nullptr;
}

game::MiniGameAssist* AssistOf(DemoScene& demo) {
    auto all = demo.W().FindAll<game::MiniGameAssist>(true);
    return all.size() == 1 ? all.front() : nullptr;
}

TEST(MiniGameAssistOffer, EveryGameThatCanBeLostOffersTheSkipAfterTheSecondFailure) {
    for (const LosableGame& game : LosableGames()) {
        SCOPED_TRACE(game.Scene);
        // Where the game's own win takes the story.
        std::string afterWin;
        {
            DemoScene demo(game.Scene);
            game.Start(demo);
            StateMachine* machine = MachineOf(demo, game);
            ASSERT_NE(machine, nullptr);
            ASSERT_EQ(machine->CurrentState(), game.PlayingState);
            game.Win(demo);
            demo.T.Step(2);
            demo.T.StepSeconds(game.Settle);
            afterWin = machine->CurrentState();
            ASSERT_NE(afterWin, game.PlayingState);
        }
        for (bool helpOn : {true, false}) {
            SCOPED_TRACE(helpOn ? "help on" : "help off");
            DemoScene demo(game.Scene);
            if (!helpOn) {
                demo.W().Settings().SetFloat("MiniGameAssist", 0.0f);
            }
            game.Start(demo);
            StateMachine* machine = MachineOf(demo, game);
            game::MiniGameAssist* assist = AssistOf(demo);
            ASSERT_TRUE(machine != nullptr && assist != nullptr);
            ASSERT_EQ(machine->CurrentState(), game.PlayingState);
            game.Fail(demo);
            demo.T.Step(2);
            EXPECT_FALSE(assist->IsOffering()); // one failure: no offer yet
            game.Retry(demo);
            demo.T.Step(2);
            game.Fail(demo);
            demo.T.Step(2);
            EXPECT_EQ(assist->IsOffering(), helpOn);
            EXPECT_EQ(machine->CurrentState(), game.PlayingState); // the offer waits for the player
            if (!helpOn) {
                continue;
            }
            // The offer's own skip button, as the player presses it.
            Object* skip = assist->Offer->Find("Card/SkipButton");
            ASSERT_NE(skip, nullptr);
            skip->Get<UIKitButton>()->Click();
            demo.T.Step(2);
            demo.T.StepSeconds(game.Settle);
            EXPECT_FALSE(assist->IsOffering());
            EXPECT_EQ(machine->CurrentState(), afterWin);
            EXPECT_EQ(demo.T.Log.Count(LogLevel::Error), 0);
        }
    }
}

// The offer is a card of its own: where it shows, nothing of the game-over card under it (its
// edges, its buttons) shows or takes a press.
TEST(MiniGameAssistOffer, TheOfferCoversTheGameOverCardUnderIt) {
    for (const LosableGame& game : LosableGames()) {
        if (!game.GameOverCard) {
            continue;
        }
        SCOPED_TRACE(game.Scene);
        DemoScene demo(game.Scene);
        game.Start(demo);
        game::MiniGameAssist* assist = AssistOf(demo);
        ASSERT_NE(assist, nullptr);
        game.Fail(demo);
        demo.T.Step(2);
        game.Retry(demo);
        demo.T.Step(2);
        game.Fail(demo);
        demo.T.StepSeconds(1.5); // the game-over card has popped in
        ASSERT_TRUE(assist->IsOffering());
        Object* offer = assist->Offer.Get();
        auto inOffer = [&](Object* o) {
            for (; o != nullptr; o = o->Parent()) {
                if (o == offer) {
                    return true;
                }
            }
            return false;
        };
        int covered = 0;
        for (Image* image : demo.W().FindAll<Image>(false)) {
            Object& o = image->GetObject();
            if (inOffer(&o) || !image->RaycastTarget || o.Get<UIRect>() == nullptr ||
                !o.ActiveInHierarchy()) {
                continue;
            }
            Vec4 r = demo.ScreenRect(o);
            // The corners (a little inside) and the centre of every picture of the game's UI that
            // a press would reach.
            for (Vec2 at :
                 {Vec2(r.x + 3, r.y + 3), Vec2(r.x + r.z - 3, r.y + 3), Vec2(r.x + 3, r.y + r.w - 3),
                  Vec2(r.x + r.z - 3, r.y + r.w - 3), Vec2(r.x + r.z / 2, r.y + r.w / 2)}) {
                if (at.x < 0 || at.y < 0 || at.x > 1280 || at.y > 720) {
                    continue;
                }
                auto hits = demo.W().Get<PointerDispatcher>().TargetsAt(at);
                EXPECT_TRUE(!hits.empty() && inOffer(hits.front().Target))
                    << o.Path() << " shows beside the offer at " << at.x << ", " << at.y << " (under "
                    << (hits.empty() ? std::string("nothing") : hits.front().Target->Path()) << ")";
                ++covered;
            }
        }
        EXPECT_GT(covered, 0) << "no game-over card under the offer";
    }
}

// The kinds of game that can end in a failure; each scene that holds one is in the table above.
TEST(MiniGameAssistOffer, TheTableHoldsEveryChapterWithAGameThatCanBeLost) {
    std::vector<std::string> listed;
    for (const LosableGame& game : LosableGames()) {
        listed.push_back(game.Scene);
    }
    for (const char* scene : {"Chapter1", "Chapter2", "Chapter2b", "Chapter3", "Chapter4", "Chapter5",
                              "Chapter6", "Chapter7", "Chapter7b", "Chapter8", "Chapter9"}) {
        SCOPED_TRACE(scene);
        DemoScene demo(scene);
        bool losable = !demo.W().FindAll<game::FlappyGameController>(true).empty();
        for (game::CarGameHandler* car : demo.W().FindAll<game::CarGameHandler>(true)) {
            losable = losable || car->CrashesPerFailure > 0;
        }
        bool inTable = std::find(listed.begin(), listed.end(), scene) != listed.end();
        EXPECT_EQ(losable, inTable);
        // A scene's assist is wired to the machine a win reaches.
        for (game::MiniGameAssist* assist : demo.W().FindAll<game::MiniGameAssist>(true)) {
            EXPECT_TRUE(inTable) << assist->GetObject().Path();
            EXPECT_NE(assist->ExternalStateMachine.Get(), nullptr) << assist->GetObject().Path();
        }
    }
}

// The offer played with keys alone and with a gamepad alone: the first key shows the focus on
// the skip button and walks to "keep trying"; Enter or A presses the focused one; Escape or B
// keeps trying (the offer goes, the game stays).
TEST(MiniGameAssistOffer, TheKeyboardAndTheGamepadPressOrDeclineTheOffer) {
    struct Case {
        const char* Name;
        const char* Keys; // script lines, from a moment after the offer shows
        bool Skipped;     // the game ended as a win; else it is still played, the offer gone
    };
    const Case cases[] = {
        {"Down, Return: skip", "0.0 key Down\n0.1 key Return", true},
        {"pad down, A: skip", "0.0 pad dpdown\n0.1 pad a", true},
        {"Tab twice, Return: keep trying", "0.0 key Tab\n0.05 key Tab\n0.1 key Return", false},
        {"pad down, right, A: keep trying", "0.0 pad dpdown\n0.05 pad dpright\n0.1 pad a", false},
        {"Escape: keep trying", "0.0 key Escape", false},
        {"pad down, B: keep trying", "0.0 pad dpdown\n0.05 pad b", false},
    };
    const LosableGame game = LosableGames().front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DemoScene demo(game.Scene);
        game.Start(demo);
        game.Fail(demo);
        demo.T.Step(2);
        game.Retry(demo);
        demo.T.Step(2);
        game.Fail(demo);
        demo.T.Step(2);
        game::MiniGameAssist* assist = AssistOf(demo);
        StateMachine* machine = MachineOf(demo, game);
        ASSERT_TRUE(assist != nullptr && machine != nullptr);
        ASSERT_TRUE(assist->IsOffering());
        // The offer's two buttons are what the keys reach; nothing behind it is.
        std::vector<std::string> targets;
        for (const auto& t : demo.W().Get<KeyboardFocus>().Targets()) {
            targets.push_back(t.What.Get()->Path());
        }
        EXPECT_EQ(targets, (std::vector<std::string>{"MiniGameAssistOffer/Card/SkipButton",
                                                     "MiniGameAssistOffer/Card/RetryButton"}));

        std::string script;
        std::istringstream lines(c.Keys);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream in(line);
            double at = 0.0;
            std::string rest;
            in >> at;
            std::getline(in, rest);
            script += std::to_string(demo.T.Now() + 0.02 + at) + rest + "\n";
        }
        ASSERT_TRUE(demo.W().Get<Input>().LoadScriptText(script, "keys"));
        demo.T.StepSeconds(0.5);
        EXPECT_FALSE(assist->IsOffering());
        EXPECT_EQ(assist->WasSkipped(), c.Skipped);
        EXPECT_EQ(machine->CurrentState() == game.PlayingState, !c.Skipped) << machine->CurrentState();
        EXPECT_EQ(demo.T.Log.Count(LogLevel::Error), 0);
    }
}

} // namespace
} // namespace pw::e2e
