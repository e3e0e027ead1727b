/*
 * Checks that AutoAdvance moves a StepSequencer to its next step once a bubble has finished typing
 * and the reading time is over. The fixture puts sequencer, AutoAdvance and bubble into one world
 * and runs a step before the test acts on them.
 */
#include "BubbleWorld.h"

#include "game/dialogue/AutoAdvance.h"
#include "platform/comic/StepSequencer.h"

#include <gtest/gtest.h>

#include <limits>

namespace pw::test {
namespace {

class AutoAdvanceTest : public BubbleWorld {
protected:
    void SetUp() override {
        sequencer = w.Make("Strip")->Add<StepSequencer>();
        sequencer->Steps.resize(4);
        sequencer->GestureRate = std::numeric_limits<float>::infinity();
        auto* advance = w.Make("Auto")->Add<game::AutoAdvance>();
        advance->BaseSeconds = 1.0f;
        advance->SecondsPerCharacter = 0.04f; // 25 characters: 1 s more
        bubble = MakeBubble();
        w.Step();
    }
    StepSequencer* sequencer = nullptr;
    game::DialogueBehaviour* bubble = nullptr;
};

TEST_F(AutoAdvanceTest, MovesOnOnceTheBubbleHasTypedAndBeenRead) {
    w.TheWorld.Settings().SetFloat("AutoAdvance", 1.0f);
    bubble->ScaleIn(); // typing from 0.5 s to 1.5 s
    w.StepSeconds(1.4);
    EXPECT_EQ(sequencer->TargetStep, 0);
    // Reading takes 1 s plus 25 x 0.04 s, 2 s in all. The checks fall at 1.4 s, 2.9 s and 3.6 s,
    // on either side of the 3.5 s limit.
    w.StepSeconds(1.5); // typed at 1.5 s, read by 3.5 s
    EXPECT_EQ(sequencer->TargetStep, 0);
    w.StepSeconds(0.7);
    EXPECT_EQ(sequencer->TargetStep, 1);
}

TEST_F(AutoAdvanceTest, StaysWhileTheStepWaitsForThePlayerOrWhenOff) {
    struct Case {
        const char* Name;
        float Preference;
        bool Locked;
    };
    // The order matters because the cases share one world: the first must run before anything has
    // written the preference. A negative value means leave it unset.
    for (const Case& c : {Case{"off by default", -1.0f, false}, Case{"switched off", 0.0f, false},
                          Case{"waiting for the player's action", 1.0f, true}}) {
        SCOPED_TRACE(c.Name);
        if (c.Preference >= 0.0f) {
            w.TheWorld.Settings().SetFloat("AutoAdvance", c.Preference);
        }
        sequencer->NavigationDisabled = c.Locked;
        bubble->ScaleIn();
        // Well past the 3.5 s after which the step would otherwise change.
        w.StepSeconds(6.0);
        EXPECT_EQ(sequencer->TargetStep, 0);
    }
}

} // namespace
} // namespace pw::test
