// Stepping through the demo's story as a player does, forward and back.
#include "e2e/DemoScene.h"

#include "platform/comic/StepSequencer.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace pw::e2e {
namespace {

// Runs input script lines whose times count from now, stepping to the last one plus `after`.
void PlayFromNow(DemoScene& demo, const std::string& line, double after) {
    double at = 0.0;
    int used = 0;
    std::sscanf(line.c_str(), "%lf%n", &at, &used);
    char time[32];
    std::snprintf(time, sizeof time, "%.4f", demo.T.Now() + at);
    ASSERT_TRUE(demo.W().Get<Input>().LoadScriptText(
        time + line.substr(static_cast<std::size_t>(used)) + "\n", "story"));
    demo.T.StepSeconds(at + after);
}

bool Shown(Object& bubble) {
    return bubble.ActiveInHierarchy() && bubble.LocalScale().x > 0.5f;
}

struct DemoChapter1 : ::testing::Test {
    DemoChapter1() : demo("MainMenu") {
        demo.T.Step(5);
        demo.W().Scenes().LoadNow("Chapter1", LoadMode::Single);
        demo.T.StepSeconds(1.5);
        sequencer = StepSequencer::Find(demo.Find("Strip"));
        bubble = demo.Find("Bubbles/Panel0Bubbles/bGirl1");
        hint = demo.Find("Bubbles/Hint")->Get<CanvasGroup>();
    }
    DemoScene demo;
    StepSequencer* sequencer = nullptr;
    Object* bubble = nullptr;
    CanvasGroup* hint = nullptr;
};

TEST_F(DemoChapter1, ABackStepAtStepOneTakesTheBubbleAwayAndTheNextTapBringsItBack) {
    ASSERT_NE(sequencer, nullptr);
    ASSERT_NE(bubble, nullptr);
    PlayFromNow(demo, "0.1 tap 640 600", 2.0);
    ASSERT_EQ(sequencer->TargetStep, 1);
    ASSERT_TRUE(Shown(*bubble));

    PlayFromNow(demo, "0.1 key Left", 1.0);
    EXPECT_EQ(sequencer->TargetStep, 0);
    EXPECT_FALSE(Shown(*bubble));

    PlayFromNow(demo, "0.1 tap 640 600", 2.0);
    EXPECT_EQ(sequencer->TargetStep, 1);
    EXPECT_TRUE(Shown(*bubble));
}

TEST_F(DemoChapter1, TheTapHintShowsOnlyWhileATapMovesOn) {
    ASSERT_NE(hint, nullptr);
    EXPECT_FLOAT_EQ(hint->Alpha, 1.0f); // waiting for the first tap
    PlayFromNow(demo, "0.1 tap 640 600", 0.5);
    EXPECT_LT(hint->Alpha, 0.05f); // the bubble is typing
    demo.T.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(hint->Alpha, 1.0f);
    PlayFromNow(demo, "0.1 tap 640 600", 2.0);
    EXPECT_LT(hint->Alpha, 0.05f); // the cup waits for a click, a tap does nothing
}

TEST(DemoChapter7, TheTapHintHidesWhileAMiniGameHoldsTheStory) {
    DemoScene demo("MainMenu");
    demo.T.Step(5);
    demo.W().Scenes().LoadNow("Chapter7", LoadMode::Single);
    demo.T.StepSeconds(3.0);
    auto* hint = demo.Find("Bubbles/Hint")->Get<CanvasGroup>();
    auto* sequencer = StepSequencer::Find(demo.Find("Strip"));
    ASSERT_TRUE(hint != nullptr && sequencer != nullptr);
    EXPECT_LT(hint->Alpha, 0.05f); // the peeing game runs
    demo.T.StepSeconds(8.0);
    ASSERT_FALSE(sequencer->NavigationDisabled);
    EXPECT_FLOAT_EQ(hint->Alpha, 1.0f); // won: a tap turns to the television
    PlayFromNow(demo, "0.1 tap 640 600", 2.0);
    EXPECT_EQ(sequencer->TargetStep, 1);
    EXPECT_LT(hint->Alpha, 0.05f); // the television waits for its off button
}

TEST(DemoAutoAdvance, TheStoryReadsItselfUpToTheCupAndWaitsThere) {
    DemoScene demo("MainMenu");
    demo.T.Step(5);
    demo.W().Settings().SetFloat("AutoAdvance", 1.0f);
    demo.W().Scenes().LoadNow("Chapter1", LoadMode::Single);
    demo.T.StepSeconds(12.0);
    auto* sequencer = StepSequencer::Find(demo.Find("Strip"));
    ASSERT_NE(sequencer, nullptr);
    EXPECT_EQ(sequencer->TargetStep, 2);                                   // steps 1 and 2 on their own
    EXPECT_TRUE(demo.Find("Bubbles/Panel1Bubbles/cupSpot")->ActiveSelf()); // the cup waits for a click
}

TEST(DemoKeyboard, TheFirstChapterPlaysWithKeysThroughTheCupAndTheChoice) {
    DemoScene demo("MainMenu");
    demo.T.Step(5);
    demo.W().Scenes().LoadNow("Chapter1", LoadMode::Single);
    auto* sequencer = StepSequencer::Find(demo.Find("Strip"));
    ASSERT_NE(sequencer, nullptr);
    // Space and Right step on; Return takes the cup the story waits for.
    PlayFromNow(demo, "1.0 key Space", 2.0);
    PlayFromNow(demo, "0.1 key Right", 2.0);
    PlayFromNow(demo, "0.1 key Return", 2.0);
    EXPECT_TRUE(demo.Find("Content/Content1/Cup/Steam")->ActiveSelf());
    PlayFromNow(demo, "0.1 key Space", 2.5);
    PlayFromNow(demo, "0.1 key Space", 2.5);
    PlayFromNow(demo, "0.1 key Space", 2.5);
    ASSERT_EQ(sequencer->TargetStep, 5);
    Object* choices = demo.Find("Bubbles/Panel2Bubbles/Choices");
    ASSERT_TRUE(choices->ActiveInHierarchy());
    PlayFromNow(demo, "0.1 key Tab", 0.2);    // shows the focus on the first choice
    PlayFromNow(demo, "0.1 key Return", 3.0); // "Open it"
    EXPECT_EQ(sequencer->TargetStep, 6);
}

// Chapter 1 played with keys up to the buzzer (step 3), the cup taken on the way.
void PlayChapter1ToTheBuzzer(DemoScene& demo) {
    demo.T.Step(5);
    demo.W().Scenes().LoadNow("Chapter1", LoadMode::Single);
    PlayFromNow(demo, "1.0 key Space", 2.0);
    PlayFromNow(demo, "0.1 key Right", 2.0);
    PlayFromNow(demo, "0.1 key Return", 2.0); // the cup
    PlayFromNow(demo, "0.1 key Space", 2.5);  // the buzzer
}

TEST(DemoStepBack, ABackStepInsideAPanelShowsTheStepBeforeAsItWasAndTheNextInputMovesOn) {
    DemoScene demo("MainMenu");
    PlayChapter1ToTheBuzzer(demo);
    auto* sequencer = StepSequencer::Find(demo.Find("Strip"));
    Object* thought = demo.Find("Bubbles/Panel1Bubbles/bThought2");
    Object* buzzer = demo.Find("Bubbles/Panel1Bubbles/bBuzzer");
    Object* monster = demo.Find("Bubbles/Panel2Bubbles/bMonster");
    Object* steam = demo.Find("Content/Content1/Cup/Steam");
    ASSERT_TRUE(sequencer != nullptr && thought != nullptr && buzzer != nullptr && monster != nullptr);
    ASSERT_EQ(sequencer->TargetStep, 3);
    ASSERT_TRUE(Shown(*buzzer));
    ASSERT_FALSE(Shown(*thought));

    // Back to step 2, which shows the thought after the coffee again; the cup stays taken.
    PlayFromNow(demo, "0.1 key Left", 1.5);
    EXPECT_EQ(sequencer->TargetStep, 2);
    EXPECT_TRUE(Shown(*thought));
    EXPECT_FALSE(Shown(*buzzer));
    EXPECT_TRUE(steam->ActiveSelf());
    EXPECT_FALSE(sequencer->NavigationDisabled);

    // The next input moves on to the buzzer as the player left it, and the one after on again.
    PlayFromNow(demo, "0.1 key Right", 1.5);
    EXPECT_EQ(sequencer->TargetStep, 3);
    EXPECT_TRUE(Shown(*buzzer));
    EXPECT_FALSE(Shown(*thought));
    PlayFromNow(demo, "0.1 key Right", 2.5);
    EXPECT_EQ(sequencer->TargetStep, 4);
    EXPECT_TRUE(Shown(*monster));
}

TEST(DemoStepBack, AStepTheStoryCannotUndoStaysAndTheNextInputStillMovesOn) {
    DemoScene demo("MainMenu");
    PlayChapter1ToTheBuzzer(demo);
    PlayFromNow(demo, "0.1 key Space", 2.5); // the monster (step 4)
    PlayFromNow(demo, "0.1 key Space", 2.5); // the choice (step 5)
    auto* sequencer = StepSequencer::Find(demo.Find("Strip"));
    ASSERT_EQ(sequencer->TargetStep, 5);
    PlayFromNow(demo, "0.1 key Tab", 0.2);
    PlayFromNow(demo, "0.1 key Return", 3.0); // "Open it": step 6, the computer
    ASSERT_EQ(sequencer->TargetStep, 6);
    ASSERT_FALSE(sequencer->NavigationDisabled);
    // The choice made cannot be taken back: step 5 was never at rest.
    PlayFromNow(demo, "0.1 key Left", 1.5);
    EXPECT_EQ(sequencer->TargetStep, 6);
    EXPECT_FALSE(demo.Find("Bubbles/Panel2Bubbles/Choices")->ActiveInHierarchy());
    PlayFromNow(demo, "0.1 key Right", 0.5);
    EXPECT_EQ(sequencer->TargetStep, 7);
}

} // namespace
} // namespace pw::e2e
