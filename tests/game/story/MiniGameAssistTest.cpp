/*
 * Plays through failures in a small mini-game scene and checks when the assist offers a skip and
 * what accepting or declining it does to the game's state machine.
 */
#include "StoryWorld.h"

#include "game/story/MiniGameAssist.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

// A mini-game's scene: its machine moves on to "Won" on "EndGameExternal"; the assist's offer
// is a panel of its own.
const char* GameScene = R"([
  {"name": "Game", "id": "game", "components": [
    {"type": "StateMachine", "Name": "Game", "StartState": "Playing", "States": [
      {"Name": "Playing", "Transitions": [{"Event": "EndGameExternal", "To": "Won"}]},
      {"Name": "Won"}]},
    {"type": "MiniGameAssist", "ExternalStateMachine": "#game", "Offer": "#offer"}]},
  {"name": "Offer", "id": "offer"}])";

// Loads the scene and runs one frame before a test touches the assist. Both pointers refer to
// components owned by the world in s, so they are valid only as long as the rig.
struct AssistRig {
    AssistRig() {
        s.Load(GameScene);
        s.t.Step();
        assist = s.W().FindObject("Game")->Get<MiniGameAssist>();
        machine = s.W().FindObject("Game")->Get<StateMachine>();
    }
    test::StoryWorld s;
    MiniGameAssist* assist = nullptr;
    StateMachine* machine = nullptr;
};

TEST(MiniGameAssist, OffersASkipAfterTwoFailuresAndTheSkipWinsTheGame) {
    AssistRig r;
    ASSERT_NE(r.assist, nullptr);
    EXPECT_FALSE(r.assist->IsOffering());
    r.assist->ReportFailure();
    EXPECT_FALSE(r.assist->IsOffering());
    r.assist->ReportFailure();
    EXPECT_TRUE(r.assist->IsOffering());
    // The machine leaves "Playing" only on "EndGameExternal", so reaching "Won" shows that the
    // skip ends the game through the same event.
    r.assist->Skip();
    r.s.t.Step();
    EXPECT_FALSE(r.assist->IsOffering());
    EXPECT_EQ(r.machine->CurrentState(), "Won");
    r.assist->ReportFailure(); // the game is over: no new offer
    EXPECT_FALSE(r.assist->IsOffering());
}

TEST(MiniGameAssist, OffersNothingWhileThePlayerHasItOff) {
    AssistRig r;
    // Zero turns the assist off. Four failures are twice what normally brings an offer, so the
    // setting is what holds it back.
    r.s.W().Settings().SetFloat("MiniGameAssist", 0.0f);
    for (int i = 0; i < 4; ++i) {
        r.assist->ReportFailure();
    }
    EXPECT_FALSE(r.assist->IsOffering());
    EXPECT_EQ(r.machine->CurrentState(), "Playing");
}

// Declining does not restart the count: after two failures and a refusal, a single further failure
// brings the offer back, where a fresh count would need two.
TEST(MiniGameAssist, ADeclinedOfferComesBackWithTheNextFailure) {
    AssistRig r;
    r.assist->ReportFailure();
    r.assist->ReportFailure();
    r.assist->Decline();
    EXPECT_FALSE(r.assist->IsOffering());
    EXPECT_EQ(r.machine->CurrentState(), "Playing");
    r.assist->ReportFailure();
    EXPECT_TRUE(r.assist->IsOffering());
}

} // namespace
} // namespace pw::game
