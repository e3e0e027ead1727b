/*
 * Tests the Animator and its controller: states, transitions, parameters, hooks and the clips that
 * drive transforms, colours and active flags. Controllers and clips are written as JSON to a
 * temporary content directory and loaded as assets, so the reading of the files is tested as well.
 * Most tests build a Rig, step its world to let time pass, and then look at the current state, the
 * parameters or the animated objects. The files have to be written before the controller is
 * loaded, and the controller assigned before the animator can play.
 */
#include "platform/anim/Animator.h"
#include "platform/anim/ColorTarget.h"
#include "platform/anim/StateHook.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// Remembers every state it was told about.
class EyeHook : public Component, public StateHook {
    PW_TYPE(EyeHook)
public:
    // One "full path | short name" entry for each state entered, in order, the default state
    // included.
    std::vector<std::string> Entered;
    // Runs parallel to Entered: whether the state at the same index was the eyes loop, asked by
    // its full path.
    std::vector<bool> MatchedLoop;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override {
        Entered.push_back(state.FullPath + " | " + state.Name);
        bool loop = state.IsName("Clique_Guy01_Eyes.Clique_Guy01_EyesLoop");
        MatchedLoop.push_back(loop);
        // Setting an unknown parameter logs a warning, so a hook that may run under other
        // controllers asks first.
        if (loop && animator.HasParameter("OffsetEyesGuy01")) {
            animator.SetFloat("OffsetEyesGuy01", 0.5f);
        }
    }
};
PW_COMPONENT(EyeHook, Component)

class Tint : public Component, public ColorTarget {
    PW_TYPE(Tint)
public:
    // The last colour received. The colour track in kWalk has an empty path, which means the
    // animator's own object, where this component sits.
    Color Value;
    void SetAnimatedColor(const Color& c) override { Value = c; }
};
PW_COMPONENT(Tint, Component)

const char* const kWalk = R"({"type": "AnimationClip", "Length": 1, "Loop": true, "Tracks": [
  {"Path": "Arm", "Property": "Position", "Keys": [{"Time": 0, "Value": [0, 0, 0]}, {"Time": 1, "Value": [10, 0, 0]}]},
  {"Path": "Arm", "Property": "Scale", "Keys": [{"Time": 0, "Value": [1, 1, 1]}, {"Time": 1, "Value": [3, 3, 3]}]},
  {"Path": "Arm", "Property": "Rotation", "Keys": [{"Time": 0, "Value": [0, 0, 0]}, {"Time": 1, "Value": [0, 0, 90]}]},
  {"Path": "", "Property": "Color", "Keys": [{"Time": 0, "Value": [1, 0, 0]}, {"Time": 1, "Value": [0, 0, 1, 0]}]},
  {"Path": "Arm/Hand", "Property": "Active", "Keys": [{"Time": 0, "Value": [1]}, {"Time": 0.5, "Value": [0]}]}]})";

const char* const kBlink = R"({"type": "AnimationClip", "Length": 0.5})";

// The default state moves on to the loop when its clip ends, and the loop has one way out for each
// kind of condition. The transition with an empty From applies in whatever state the layer is. The
// layer and its default state share a name, so that state's full path repeats it.
const char* const kEyes = R"({"type": "AnimatorController",
  "Parameters": [{"Name": "IsDead", "Type": "Bool"}, {"Name": "Speed", "Type": "Float"},
                 {"Name": "Lives", "Type": "Int", "Default": 3}, {"Name": "Poke", "Type": "Trigger"},
                 {"Name": "OffsetEyesGuy01", "Type": "Float"}],
  "Layers": [{"Name": "Clique_Guy01_Eyes", "DefaultState": "Clique_Guy01_Eyes", "Hooks": ["EyeHook"],
    "States": [{"Name": "Clique_Guy01_Eyes", "Clip": "anim/Blink.json"}, {"Name": "Clique_Guy01_EyesLoop", "Clip": "anim/Walk.json"},
               {"Name": "Dead"}, {"Name": "Fast"}, {"Name": "LastLife"}, {"Name": "Poked"}],
    "Transitions": [
      {"From": "Clique_Guy01_Eyes", "To": "Clique_Guy01_EyesLoop", "HasExitTime": true, "ExitTime": 1},
      {"From": "Clique_Guy01_EyesLoop", "To": "Fast", "Conditions": [{"Parameter": "Speed", "Mode": "Greater", "Threshold": 2}]},
      {"From": "Clique_Guy01_EyesLoop", "To": "LastLife", "Conditions": [{"Parameter": "Lives", "Mode": "Equals", "Threshold": 1}]},
      {"From": "Clique_Guy01_EyesLoop", "To": "Poked", "Conditions": [{"Parameter": "Poke", "Mode": "If"}]},
      {"From": "", "To": "Dead", "Conditions": [{"Parameter": "IsDead", "Mode": "If"}]}]}]})";

// An animated figure on the kEyes controller. The objects are named Arm and Hand and nested to
// match the track paths "Arm" and "Arm/Hand" in kWalk; renaming one would leave its tracks without
// a target.
struct Rig {
    Rig() : t(Options()) {
        root = t.Make("Guy");
        arm = t.Make("Arm", root);
        hand = t.Make("Hand", arm);
        hook = root->Add<EyeHook>();
        tint = root->Add<Tint>();
        animator = root->Add<Animator>();
        animator->Controller = t.TheWorld.Assets().Load<AnimatorController>("anim/Eyes.json");
    }
    // Static because it runs while t is still being constructed, before the other members are set.
    // It writes the files first, so they exist when the constructor loads the controller.
    static WorldOptions Options() {
        std::string dir = test::MakeTempDir();
        test::WriteFile(dir + "/anim/Walk.json", kWalk);
        test::WriteFile(dir + "/anim/Blink.json", kBlink);
        test::WriteFile(dir + "/anim/Eyes.json", kEyes);
        WorldOptions o = test::TestWorld::DefaultOptions();
        o.ContentDir = dir;
        return o;
    }
    // Into the looping state (the blink plays 0.5 s first).
    void ToLoop() {
        // The blink takes 0.5 s, so about 0.1 s of the loop has been played afterwards. The check
        // below ends only this helper when it fails, not the calling test.
        t.StepSeconds(0.6);
        ASSERT_TRUE(animator->IsInState("Clique_Guy01_EyesLoop"));
    }
    // Owns the objects that the pointers below refer to, so they are valid only as long as the rig
    // is.
    test::TestWorld t;
    Object* root;
    Object* arm;
    Object* hand;
    EyeHook* hook;
    Tint* tint;
    Animator* animator;
};

TEST(Animator, StateHooksAreCalledWithTheFullAndShortNames) {
    Rig r;
    ASSERT_TRUE(r.animator->Controller);
    // Entering the default state on the first frame is reported to hooks like any other entry.
    r.t.Step();
    ASSERT_EQ(r.hook->Entered,
              (std::vector<std::string>{"Clique_Guy01_Eyes.Clique_Guy01_Eyes | Clique_Guy01_Eyes"}));
    r.ToLoop();
    // Has to hold before the second entry is read by index below.
    ASSERT_EQ(r.hook->Entered.size(), 2u);
    EXPECT_EQ(r.hook->Entered[1], "Clique_Guy01_Eyes.Clique_Guy01_EyesLoop | Clique_Guy01_EyesLoop");
    EXPECT_EQ(r.hook->MatchedLoop, (std::vector<bool>{false, true}));
    EXPECT_EQ(r.animator->GetFloat("OffsetEyesGuy01"), 0.5f) << "a hook can set parameters";
    EXPECT_TRUE(r.animator->IsInState("Clique_Guy01_Eyes.Clique_Guy01_EyesLoop"));
}

// Changes one parameter per case while in the loop and checks where the next frame leads.
TEST(Animator, TransitionsFollowTheirConditions) {
    struct Case {
        const char* Name;
        void (*Set)(Animator&);
        const char* Expected;
    };
    // Greater is strict: a speed of 2.0 against the threshold 2 stays in the loop, while 2.5
    // leaves it. A trigger that is reset before the next frame has no effect.
    const Case cases[] = {
        {"bool", [](Animator& a) { a.SetBool("IsDead", true); }, "Dead"},
        {"float above", [](Animator& a) { a.SetFloat("Speed", 2.5f); }, "Fast"},
        {"float not above", [](Animator& a) { a.SetFloat("Speed", 2.0f); }, "Clique_Guy01_EyesLoop"},
        {"integer equal", [](Animator& a) { a.SetInteger("Lives", 1); }, "LastLife"},
        {"trigger", [](Animator& a) { a.SetTrigger("Poke"); }, "Poked"},
        {"trigger reset", [](Animator& a) { a.SetTrigger("Poke"), a.ResetTrigger("Poke"); },
         "Clique_Guy01_EyesLoop"},
    };
    for (const Case& c : cases) {
        // A new rig for each case, since parameters and states would otherwise carry over from the
        // one before.
        Rig r;
        r.ToLoop();
        c.Set(*r.animator);
        r.t.Step();
        EXPECT_EQ(r.animator->CurrentState().Name, c.Expected) << c.Name;
    }
    Rig r;
    r.ToLoop();
    r.animator->SetTrigger("Poke");
    r.t.Step();
    EXPECT_FALSE(r.animator->GetBool("Poke")) << "a used trigger is cleared";
    r.animator->SetBool("IsDead", true);
    // IsDead stays true for all three frames, so a transition that could re-enter its own state
    // would add further entries to the hook's list.
    r.t.Step(3);
    EXPECT_EQ(r.animator->CurrentState().Name, "Dead") << "any-state transitions do not re-enter the state";
    EXPECT_EQ(r.hook->Entered.back(), "Clique_Guy01_Eyes.Dead | Dead");
    // The four entries are the default state, the loop, Poked and Dead.
    EXPECT_EQ(r.hook->Entered.size(), 4u);
}

TEST(Animator, ParametersAreSetOnlyWhenTheyExist) {
    Rig r;
    EXPECT_TRUE(r.animator->HasParameter("IsDead"));
    EXPECT_FALSE(r.animator->HasParameter("Jumping"));
    // The rig has not been stepped yet, so the default must be available from the controller
    // alone.
    EXPECT_EQ(r.animator->GetInteger("Lives"), 3) << "defaults are readable before the first frame";
    r.animator->SetBool("Jumping", true);
    r.animator->SetBool("Jumping", true);
    r.animator->SetBool("Speed", true);
    EXPECT_FALSE(r.animator->GetBool("Jumping"));
    EXPECT_EQ(r.animator->GetInteger("Lives"), 3) << "defaults come from the controller";
    EXPECT_TRUE(r.t.Log.Has(LogLevel::Warning, "Animator on 'Guy': no parameter 'Jumping'"));
    EXPECT_TRUE(
        r.t.Log.Has(LogLevel::Warning, "Animator on 'Guy': parameter 'Speed' is a Float, not a Bool"));
    // Three wrong calls give two warnings: the repeated use of 'Jumping' is reported once, and
    // reading it adds none.
    EXPECT_EQ(r.t.Log.Count(LogLevel::Warning), 2);
}

// Compares animated values with the state's own time instead of an assumed one, so the length of a
// frame does not matter.
TEST(Animator, ClipsKeyTransformColourAndActiveFlagsAndLoop) {
    Rig r;
    r.ToLoop();
    // Playing the current state starts it over. Without that, the 0.1 s already played would bring
    // the time to about 0.35 s, beyond the limit checked below.
    r.animator->Play("Clique_Guy01_EyesLoop");
    r.t.StepSeconds(0.25);
    const float t1 = r.animator->CurrentState().Time;
    ASSERT_GT(t1, 0.15f);
    ASSERT_LT(t1, 0.3f);
    // Keys are blended linearly. At 0.25 s, for example, x is 2.5, the scale 1.5, the angle 22.5
    // degrees and red 0.75.
    EXPECT_NEAR(r.arm->LocalPosition().x, 10.0f * t1, 1e-3f);
    EXPECT_NEAR(r.arm->LocalScale().y, 1.0f + 2.0f * t1, 1e-3f);
    EXPECT_NEAR(QuatToEuler(r.arm->LocalRotation()).z, 90.0f * t1, 1e-2f);
    EXPECT_NEAR(r.tint->Value.r, 1.0f - t1, 1e-3f);
    EXPECT_NEAR(r.tint->Value.a, 1.0f - t1, 1e-3f) << "alpha is 1 where a key leaves it out";
    // Active flags are not blended: the key at 0 holds until the one at 0.5 s, so the hand is
    // still on here and off at about 0.75 s.
    EXPECT_TRUE(r.hand->ActiveSelf());
    r.t.StepSeconds(0.5);
    EXPECT_FALSE(r.hand->ActiveSelf());
    r.t.StepSeconds(0.5);
    // About 1.25 s have been played. The state's time may run on past the clip's length, so it is
    // reduced to the position within the clip, about 0.25 s.
    const float t2 = std::fmod(r.animator->CurrentState().Time, 1.0f);
    ASSERT_LT(t2, 0.5f) << "past the end of the clip";
    EXPECT_NEAR(r.arm->LocalPosition().x, 10.0f * t2, 1e-3f) << "the clip loops";
    EXPECT_TRUE(r.hand->ActiveSelf());
}

TEST(Animator, PlayFindsStatesByEitherNameAndWarnsOnUnknownOnes) {
    Rig r;
    r.t.Step();
    // Play takes effect at once, so the state can be checked without stepping the world.
    r.animator->Play("Clique_Guy01_Eyes.Dead");
    EXPECT_EQ(r.animator->CurrentState().FullPath, "Clique_Guy01_Eyes.Dead");
    r.animator->Play("Fast");
    EXPECT_TRUE(r.animator->IsInState("Fast"));
    // A full path has to match in its layer too: "Other.Fast" is not taken for "Fast". An unknown
    // name leaves the current state as it was.
    r.animator->Play("Other.Fast");
    r.animator->Play("Nope");
    EXPECT_TRUE(r.animator->IsInState("Fast"));
    EXPECT_TRUE(r.t.Log.Has(LogLevel::Warning, "Animator on 'Guy': no state 'Nope'"));
    EXPECT_TRUE(r.t.Log.Has(LogLevel::Warning, "Animator on 'Guy': no state 'Other.Fast'"));
}

TEST(Animator, ListenersInCodeHearEveryEntryUntilRemoved) {
    Rig r;
    std::vector<std::string> heard;
    int id =
        r.animator->AddStateListener([&](Animator&, const AnimatorStateInfo& s) { heard.push_back(s.Name); });
    // The listener was added before the first frame, so it also hears the default state being
    // entered.
    r.t.Step();
    r.animator->Play("Fast");
    r.animator->RemoveStateListener(id);
    r.animator->Play("Dead");
    EXPECT_EQ(heard, (std::vector<std::string>{"Clique_Guy01_Eyes", "Fast"}));
}

TEST(Animator, ADisabledAnimatorStandsStill) {
    Rig r;
    r.ToLoop();
    r.animator->SetEnabled(false);
    // A running walk would move the arm by about 3 units in 0.3 s. The comparison can be exact
    // because nothing may write the position at all.
    float x = r.arm->LocalPosition().x;
    r.t.StepSeconds(0.3);
    EXPECT_EQ(r.arm->LocalPosition().x, x);
}

// Wrong names in a controller are logged with file and layer, but the controller still loads and
// can be played.
TEST(AnimatorController, ReportsUnknownNamesWithTheFile) {
    std::string dir = test::MakeTempDir();
    // Holds three mistakes, each reported separately: the default state, the target of the
    // transition and the parameter of its condition.
    test::WriteFile(dir + "/anim/Bad.json", R"({"type": "AnimatorController", "Parameters": [],
      "Layers": [{"Name": "Base", "DefaultState": "Missing", "States": [{"Name": "Idle"}],
                  "Transitions": [{"From": "Idle", "To": "Gone", "Conditions": [{"Parameter": "X"}]}]}]})");
    WorldOptions o = test::TestWorld::DefaultOptions();
    o.ContentDir = dir;
    test::TestWorld t(o);
    auto controller = t.TheWorld.Assets().Load<AnimatorController>("anim/Bad.json");
    ASSERT_TRUE(controller);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "anim/Bad.json: layer 'Base': unknown default state 'Missing'"));
    EXPECT_TRUE(
        t.Log.Has(LogLevel::Error, "anim/Bad.json: layer 'Base': transition to unknown state 'Gone'"));
    EXPECT_TRUE(
        t.Log.Has(LogLevel::Error, "anim/Bad.json: layer 'Base': condition on unknown parameter 'X'"));
    Object* o2 = t.Make("Thing");
    auto* a = o2->Add<Animator>();
    a->Controller = controller;
    t.Step(2);
    EXPECT_EQ(a->CurrentState().Name, "Idle") << "an unknown default falls back to the first state";
}

TEST(Animator, ACycleOffsetStartsTheStateThatFarIn) {
    std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "/anim/Open.json", R"({"type": "AnimationClip", "Length": 1})");
    // No default state is named, so the layer starts in Loop, its first. The clip lasts 1 s, so an
    // offset counted in seconds or in clip lengths gives the same start.
    test::WriteFile(dir + "/anim/Blink.json", R"({"type": "AnimatorController",
      "Parameters": [{"Name": "Offset", "Type": "Float", "Default": 0.6}],
      "Layers": [{"Name": "Eyes", "States": [{"Name": "Loop", "Clip": "anim/Open.json", "CycleOffset": "Offset"},
                                             {"Name": "Shut"}, {"Name": "Late", "CycleOffset": "Missing"}],
                  "Transitions": [{"From": "Loop", "To": "Shut", "HasExitTime": true, "ExitTime": 1}]}]})");
    WorldOptions o = test::TestWorld::DefaultOptions();
    o.ContentDir = dir;
    test::TestWorld t(o);
    auto* a = t.Make("Figure")->Add<Animator>();
    a->Controller = t.TheWorld.Assets().Load<AnimatorController>("anim/Blink.json");
    // The wrong offset on Late is reported on loading, though that state is never entered.
    EXPECT_TRUE(t.Log.Has(
        LogLevel::Error,
        "anim/Blink.json: layer 'Eyes': state 'Late': cycle offset from unknown parameter 'Missing'"));
    t.Step();
    // The state's time includes the offset, and the tolerance leaves room for one frame of about
    // 0.017 s.
    EXPECT_NEAR(0.6f, a->CurrentState().Time, 0.02f);
    // Brings the time to about 0.9 s, still short of the exit time.
    t.StepSeconds(0.3);
    EXPECT_TRUE(a->IsInState("Loop"));
    t.StepSeconds(0.15); // 1 s of clip reached after 0.4 s, not 1 s
    EXPECT_TRUE(a->IsInState("Shut"));
}

} // namespace
} // namespace pw
