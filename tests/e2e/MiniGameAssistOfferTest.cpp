// The demo's offer to skip a mini-game, as a mini-game scene would use it.
#include "e2e/DemoScene.h"

#include "game/story/MiniGameAssist.h"
#include "platform/core/ObjectReader.h"
#include "platform/uikit/UIKitButton.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace pw::e2e
