/*
 * Checks how a bubble's entrance reacts to another bubble that is still leaving: it waits if the
 * two overlap and starts at once if they do not. The fixture shows the old bubble fully first,
 * then each overlap test starts its exit and the new entrance in the same frame and reads the
 * scales over time. The last test covers the text speed setting.
 */
#include "BubbleWorld.h"

#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

namespace pw::test {
namespace {

class BubbleOverlap : public BubbleWorld {
protected:
    // Two bubbles on one screen canvas, the second at `offset` canvas units from the first.
    void Make(Vec2 offset) {
        Object* canvas = w.Make("Canvas");
        canvas->Add<Canvas>();
        old = MakeBubble(BubbleLayout{.Name = "Old"});
        fresh = MakeBubble(BubbleLayout{.Name = "New"});
        old->GetObject().SetParent(canvas);
        fresh->GetObject().SetParent(canvas);
        UIRect* rect = fresh->GetObject().Get<UIRect>();
        // The offset is added to the position MakeBubble gave, which is the same for both bubbles.
        rect->SetAnchoredPosition(rect->AnchoredPosition() + offset);
        old->ScaleIn();
        w.StepSeconds(2.0);
    }
    game::DialogueBehaviour* old = nullptr;
    game::DialogueBehaviour* fresh = nullptr;
};

TEST_F(BubbleOverlap, ANewBubbleWaitsUntilTheOldOneItCoversHasLeft) {
    Make({30.0f, 10.0f});
    old->ScaleOut();
    fresh->ScaleIn();
    // The exit takes 0.5 s. At 0.3 s the old bubble is still shrinking, at 0.8 s it has gone and
    // the new one is growing.
    w.StepSeconds(0.3);
    EXPECT_GT(old->GetObject().LocalScale().x, 0.0f); // still leaving
    EXPECT_FLOAT_EQ(fresh->GetObject().LocalScale().x, 0.0f);
    w.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(old->GetObject().LocalScale().x, 0.0f);
    EXPECT_GT(fresh->GetObject().LocalScale().x, 0.1f);
    w.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(fresh->GetObject().LocalScale().x, 1.0f);
}

TEST_F(BubbleOverlap, ABubbleElsewhereGrowsAtOnce) {
    Make({400.0f, 0.0f});
    old->ScaleOut();
    fresh->ScaleIn();
    w.StepSeconds(0.1);
    EXPECT_GT(fresh->GetObject().LocalScale().x, 0.0f);
}

TEST_F(BubbleOverlap, AnExitWhileWaitingDropsTheEntrance) {
    Make({30.0f, 10.0f});
    old->ScaleOut();
    fresh->ScaleIn();
    w.StepSeconds(0.2);
    fresh->ScaleOut();
    // Long enough for the old bubble to leave and a waiting entrance to show, had it not been
    // dropped.
    w.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(fresh->GetObject().LocalScale().x, 0.0f);
}

TEST_F(BubbleWorld, TheTextSpeedPreferenceScalesTheTypingTime) {
    w.TheWorld.Settings().SetFloat("TextSpeed", 2.0f);
    game::DialogueBehaviour* fast = MakeBubble();
    w.Step();
    // Speed divides the time: 25 x 0.04 s / 2 = 0.5 s.
    EXPECT_NEAR(fast->TextAnimDuration, 0.5f, 1e-4f); // 25 characters: 1 s at speed 1
    fast->ScaleIn();
    w.StepSeconds(0.5 + 0.5 + 0.05); // half the entrance, then the typing
    EXPECT_EQ(Limit(*fast), static_cast<int>(Text25.size()));
}

} // namespace
} // namespace pw::test
