/*
 * Plays the card-swiping game through its like and nope buttons and checks how the pool is
 * refilled, when the state machine is told of the end, and what the cards show meanwhile. Each
 * test builds the stack and a game through the shared fixture, then alternates a press with
 * Settle, since a press while a card still flies is ignored. The card with id 0 is the match;
 * liking it starts a wait, after which the machine gets its event. The last test covers a separate
 * component that slides profile pictures in a loop.
 */
#include "SwipeWorld.h"

#include "game/minigames/swipe/SwimPhoneSplinterSwiper.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <set>

namespace pw::test {
namespace {

using game::SplinterGame;

class Splinter : public SwipeWorld {
protected:
    // A game over six profiles on its own object, with a state machine named "Splinter".
    SplinterGame* MakeGame(bool endless = false) {
        Value game = Value::parse(R"({"name": "Game", "components": [
            {"type": "StateMachine", "Name": "Splinter", "StartState": "Play", "States": [{"Name": "Play"}]},
            {"type": "SplinterGame", "swipeableView": "Screen/Stack", "_waitBeforeContinueMessage": 0.5,
             "_profileTexts": ["match", "p1", "p2", "p3", "p4", "p5"]}]})");
        // Index 1 is the SplinterGame in the list above, so keep the order of the two components.
        game["components"][1]["_endlessGame"] = endless;
        Build(game);
        auto* splinter = w.TheWorld.FindFirst<SplinterGame>();
        for (int i = 0; i < 6; ++i) {
            // Added before the first step, so the game starts with six images to go with its six
            // texts.
            splinter->_profileImages.push_back(AssetRef<Sprite>(std::make_shared<Sprite>()));
        }
        w.Step(2);
        return splinter;
    }
    int Ends() const { return MachineEvents("Splinter", "EndGameExternal"); }
    // A multiset, because the last pool holds the match several times and the number of copies
    // matters. Texts uses a plain set, which shows how many different texts there are.
    static std::multiset<int> Ids(const SplinterGame& g) {
        std::multiset<int> ids;
        for (const auto& card : g.CardData()) {
            ids.insert(card.id);
        }
        return ids;
    }
    static std::set<std::string> Texts(const SplinterGame& g) {
        std::set<std::string> texts;
        for (const auto& card : g.CardData()) {
            texts.insert(card.text);
        }
        return texts;
    }
    void Nope(SplinterGame& g) {
        g.OnClickNope();
        Settle();
    }
};

TEST_F(Splinter, EachRefillIsSmallerUntilOnlyTheMatchIsLeft) {
    SplinterGame* game = MakeGame();
    EXPECT_EQ(Ids(*game), (std::multiset<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Texts(*game).size(), 6u);
    // The refill comes one swipe before the pool is used up.
    for (int i = 0; i < 5; ++i) {
        // Pool sizes run 6, 4, 3, 3, and each refill comes one swipe early: after 5, then 3, then
        // 2 swipes.
        Nope(*game);
    }
    EXPECT_EQ(game->Round(), 1);
    EXPECT_EQ(Ids(*game), (std::multiset<int>{0, 1, 2, 3}));
    EXPECT_TRUE(Texts(*game).count("match"));
    for (int i = 0; i < 3; ++i) {
        Nope(*game);
    }
    EXPECT_EQ(game->Round(), 2);
    EXPECT_EQ(Ids(*game), (std::multiset<int>{0, 1, 2}));
    for (int i = 0; i < 2; ++i) {
        Nope(*game);
    }
    EXPECT_EQ(game->Round(), 3);
    EXPECT_EQ(Ids(*game), (std::multiset<int>{0, 0, 0}));
    EXPECT_EQ(Texts(*game), (std::set<std::string>{"match"}));
    // The match may have been among the cards refused here; refusing it does not end the game.
    EXPECT_EQ(Ends(), 0);
}

TEST_F(Splinter, LikingTheMatchEndsTheGameOnceAfterTheWait) {
    SplinterGame* game = MakeGame();
    // Like the cards on top until the match comes: the others never end the game.
    auto likeUntilMatch = [&] {
        // The limit keeps the test from looping for ever if the match never comes up.
        for (int swipe = 0; swipe < 30; ++swipe) {
            auto* top = Top();
            EXPECT_NE(top, nullptr);
            if (top == nullptr) {
                return;
            }
            // Read before the press, because the like makes another card the top one.
            const bool match = top->Id() == 0;
            game->OnClickLike();
            Settle();
            if (match) {
                return;
            }
        }
    };
    likeUntilMatch();
    EXPECT_TRUE(game->FoundMatch());
    // Settle took 0.4 s of the 0.5 s wait, so nothing has been sent yet; the next 0.2 s goes past
    // it.
    EXPECT_EQ(Ends(), 0);
    w.StepSeconds(0.2);
    EXPECT_EQ(Ends(), 1);
    // Liking the match again starts no second ending.
    likeUntilMatch();
    w.StepSeconds(1.0);
    EXPECT_EQ(Ends(), 1);
}

TEST_F(Splinter, AfterTheMatchIsLikedNoOtherCardShowsBeforeTheMatchScreen) {
    SplinterGame* game = MakeGame();
    for (int swipe = 0; swipe < 30 && !game->FoundMatch(); ++swipe) {
        ASSERT_NE(Top(), nullptr);
        const bool match = Top()->Id() == 0;
        game->OnClickLike();
        if (match) {
            // Leaves before Settle, so the loop below sees the frames straight after the like.
            break;
        }
        Settle();
    }
    ASSERT_TRUE(game->FoundMatch());
    // From the like, through the match's flight and the wait, until the machine is told.
    for (int frame = 0; Ends() == 0 && frame < 120; ++frame) {
        w.Step();
        // Only the match itself, flying off, may show; after its flight (0.4 s) nothing does.
        int shown = 0;
        for (const auto& card : view->Cards()) {
            const bool active = card->GetObject().ActiveSelf();
            const int id = card->GetObject().Get<game::UISwipeableCardBasic>()->Id();
            // The condition counts an active card if it is not the match, or if it is the match
            // but its flight should be over.
            shown += active && (id != 0 || frame >= 25) ? 1 : 0;
        }
        EXPECT_EQ(shown, 0) << "another card shows " << frame << " frames after the like";
    }
    EXPECT_EQ(Ends(), 1);
}

TEST_F(Splinter, TheEndlessVariantEndsOnceMoreThanHalfAPoolIsSwiped) {
    SplinterGame* game = MakeGame(true);
    for (int swipe = 1; swipe <= 5; ++swipe) {
        game->OnClickLike();
        Settle();
        // Longer than the wait of 0.5 s, so an ending started by this swipe has been sent before
        // it is counted.
        w.StepSeconds(0.6);
        // Half of six cards is three, so the fourth swipe sends the first event and the fifth
        // sends a second: 4 - 3 = 1, 5 - 3 = 2.
        const int expected = swipe < 4 ? 0 : swipe - 3;
        EXPECT_EQ(Ends(), expected) << "after swipe " << swipe;
    }
    // The fifth swipe refilled the pool with as many cards.
    EXPECT_EQ(game->Round(), 1);
    EXPECT_EQ(game->CardData().size(), 6u);
    EXPECT_FALSE(game->FoundMatch());
}

TEST_F(Splinter, APressWhileACardFliesIsIgnored) {
    SplinterGame* game = MakeGame();
    game->OnClickLike();
    w.Step();
    // Only one frame after the first press, so the card is still in flight and the score must stay
    // at 1.
    game->OnClickLike();
    Settle();
    EXPECT_EQ(game->Score(), 1);
}

TEST_F(Splinter, DraggingIsBlockedFromASwipeUntilTheFlownCardIsRecycled) {
    SplinterGame* game = MakeGame();
    game->OnClickNope();
    // Checked without a step in between: the press itself must block dragging.
    EXPECT_FALSE(swiper->CanSwipe);
    Settle();
    EXPECT_TRUE(swiper->CanSwipe);
    (void)game;
}

TEST_F(Splinter, TheLikeStampFollowsTheDragAndClearsAfterTheSpringBack) {
    MakeGame();
    auto* top = Top();
    top->Swipe(Vec2(50.0f, 0.0f));
    w.StepSeconds(0.05);
    // The drag is 50 of the 100 unit threshold, so the stamp is half visible. The second drag adds
    // up to 100 and makes it full.
    EXPECT_NEAR(top->imgLike->GetAlpha(), 0.5f, 1e-5f);
    top->Swipe(Vec2(50.0f, 0.0f));
    w.StepSeconds(0.05);
    EXPECT_NEAR(top->imgLike->GetAlpha(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(top->imgNope->GetAlpha(), 0.0f);
    top->EndSwipe();
    Settle();
    EXPECT_FLOAT_EQ(top->imgLike->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(top->imgNope->GetAlpha(), 0.0f);
}

TEST_F(Splinter, AMissingStateMachineIsReportedAndSwipingGoesOn) {
    Value game = Value::parse(
        R"({"name": "Game", "components": [{"type": "SplinterGame", "swipeableView": "Screen/Stack"}]})");
    Build(game);
    auto* splinter = w.TheWorld.FindFirst<SplinterGame>();
    // A single image gives a pool with nothing but the match, so one like is enough to find it.
    splinter->_profileImages.push_back(AssetRef<Sprite>(std::make_shared<Sprite>()));
    w.Step(2);
    EXPECT_TRUE(w.Log.HasContaining(LogLevel::Error, "no StateMachine on the same object"));
    splinter->OnClickLike();
    w.StepSeconds(1.0);
    EXPECT_TRUE(splinter->FoundMatch());
}

TEST(SwimPhoneSplinterSwiper, SlidesFromTheLastImageDownToOneThenStartsOver) {
    TestWorld w;
    Object* phone = w.Make("Phone");
    // Kept inactive while the pictures are added, so the swiper starts with its list complete.
    phone->SetActive(false);
    auto* swiper = phone->Add<game::SwimPhoneSplinterSwiper>();
    std::vector<UIRect*> rects;
    for (int i = 0; i < 4; ++i) {
        Object* o = w.Make("Profile" + std::to_string(i), phone);
        rects.push_back(o->Add<UIRect>());
        swiper->ProfilesImg.push_back(Ref<Image>(o->Add<Image>()));
    }
    swiper->DeniedImg = swiper->ProfilesImg[0];
    phone->SetActive(true);
    w.Step(2);
    // Slid away: most of the way to -500 (the slides ease out over 1.2 s each).
    auto slid = [&] {
        std::vector<bool> out;
        for (UIRect* r : rects) {
            out.push_back(r->AnchoredPosition().x < -400.0f);
        }
        return out;
    };
    w.StepSeconds(1.3);
    EXPECT_EQ(slid(), (std::vector<bool>{false, false, false, true}));
    // Now 3.5 s in. Three slides take 3.6 s, but easing out has already carried the third past
    // -400. Picture 0 is never slid.
    w.StepSeconds(2.2);
    EXPECT_EQ(slid(), (std::vector<bool>{false, true, true, true}));
    // Back to the start: all in place, and the last one slides again.
    w.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(rects[1]->AnchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(rects[2]->AnchoredPosition().x, 0.0f);
    EXPECT_LT(rects[3]->AnchoredPosition().x, 0.0f);
    EXPECT_EQ(slid(), (std::vector<bool>{false, false, false, false}));
}

} // namespace
} // namespace pw::test
