/*
 * Follows a tween from the state action that starts it, through the Tweens service, to the
 * component method that receives its values. Both tests load the same scene, in which the gauge's
 * level goes from 0 to 10 in one second, and step it by parts of a second. One lets the tween run
 * out, the other leaves the state early.
 */
#include "FsmTestSupport.h"

#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

class FsmGauge : public Component {
    PW_TYPE(FsmGauge)
public:
    // Lies outside the tween's range, so a gauge that was not called can be told from one set to
    // 0.
    float Level = -1.0f;
    static void Describe(TypeBuilder<FsmGauge>& t) { t.Method("SetLevel", &FsmGauge::SetLevel); }
    void SetLevel(float level) { Level = level; }
};
PW_COMPONENT(FsmGauge, Component)

// A peeing scene: the machine runs the "PeeId" tween and moves on when it completes; "Stop"
// leaves the state early.
const char* const PeeScene = R"([{"name": "Pee", "components": [{"type": "FsmGauge"},
  {"type": "StateMachine", "StartState": "Peeing",
   "States": [{"Name": "Peeing", "Actions": [{"type": "TweenValueAction", "Id": "PeeId", "From": 0, "To": 10,
                 "Duration": 1, "Ease": "Linear", "Type": "FsmGauge", "Method": "SetLevel",
                 "WaitForCompletion": true, "KillOnExit": true}],
               "Transitions": [{"Event": "FINISHED", "To": "Done"}, {"Event": "Stop", "To": "Stopped"}]},
              {"Name": "Done"}, {"Name": "Stopped"}]}]}])";

TEST(TweenValueAction, RunsATweenWithItsIdAndFinishesWhenItCompletes) {
    test::TestWorld t;
    test::LoadObjects(t, PeeScene);
    Object* pee = t.TheWorld.FindObject("Pee");
    Tweens& tweens = t.TheWorld.Get<Tweens>();
    t.StepSeconds(0.5);
    EXPECT_TRUE(tweens.IsActive("PeeId"));
    // Halfway through a linear second the value is 10 * 0.5 = 5. The tolerance of 0.5 allows for
    // 0.05 seconds of frame rounding.
    EXPECT_NEAR(pee->Get<FsmGauge>()->Level, 5.0f, 0.5f);
    EXPECT_EQ(pee->Get<StateMachine>()->CurrentState(), "Peeing");
    // 0.5 + 0.6 = 1.1 seconds, past the end. The level must then be exactly 10, not the last value
    // before it.
    t.StepSeconds(0.6);
    EXPECT_FALSE(tweens.IsActive("PeeId"));
    EXPECT_FLOAT_EQ(pee->Get<FsmGauge>()->Level, 10.0f);
    EXPECT_EQ(pee->Get<StateMachine>()->CurrentState(), "Done");
}

TEST(TweenValueAction, LeavingTheStateEndsTheTweenWhenAskedTo) {
    test::TestWorld t;
    test::LoadObjects(t, PeeScene);
    Object* pee = t.TheWorld.FindObject("Pee");
    t.StepSeconds(0.3);
    pee->Get<StateMachine>()->SendEvent("Stop");
    // Checked without a step in between: the tween has to end while the state is being exited.
    EXPECT_FALSE(t.TheWorld.Get<Tweens>().IsActive("PeeId"));
    float level = pee->Get<FsmGauge>()->Level;
    // Long enough for a surviving tween to reach 10 from the level of about 3 it had at 0.3
    // seconds.
    t.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(pee->Get<FsmGauge>()->Level, level);
    EXPECT_EQ(pee->Get<StateMachine>()->CurrentState(), "Stopped");
}

} // namespace
} // namespace pw
