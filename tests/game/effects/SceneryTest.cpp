/*
 * Exercises the small scenery components one by one, each test in a world of its own. A test sets
 * a component up, steps frames and reads the effect on what the component drives: a shape's
 * profile, a transform, a camera setting, an animator parameter or the log. Expected times rest on
 * 60 frames a second, so 72 frames are 1.2 s. The blink offsets are tested both by calling the
 * hooks by hand with made-up states and by letting a running animator enter a state that names the
 * hook. Those offsets vary, so they are checked by range and spread and not by value.
 */
#include "game/audio/AudioManager.h"
#include "game/effects/BlinkingOffsetPartyGroup.h"
#include "game/effects/CameraDepthHandler.h"
#include "game/effects/FindAllComponentsInScene.h"
#include "game/effects/Follow.h"
#include "game/effects/LoopOffset.h"
#include "game/effects/MovingBackgrounds.h"
#include "game/effects/ScrollingBackground.h"
#include "game/effects/ShapeProfileAnimation.h"
#include "game/effects/TransparentPanelBorder.h"
#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/SplineShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pw::game {
namespace {

// Writes a field through the type's field table, which reaches members that have no public access.
// A failed ASSERT leaves only this helper: the test is marked as failed but its next lines still
// run.
void SetPrivate(Component& component, const char* field, const Value& value) {
    ReadContext rc;
    const FieldInfo* info = component.GetType().FindField(field);
    ASSERT_NE(nullptr, info) << field;
    ASSERT_TRUE(info->Read(component, value, rc));
}

TEST(ShapeProfileAnimation, ShowsTheVariantsInTurnAtTheFrameRate) {
    test::TestWorld w;
    Object* o = w.Make("Border");
    auto* shape = o->Add<SplineShapeRenderer>();
    auto* animation = o->Add<ShapeProfileAnimation>();
    std::vector<std::shared_ptr<ShapeProfile>> profiles;
    for (int i = 0; i < 3; ++i) {
        profiles.push_back(std::make_shared<ShapeProfile>());
        animation->ShapeProfiles.emplace_back(profiles.back());
    }
    // Which variant shows at each frame, and the frames where it changed.
    std::vector<int> shown;
    std::vector<int> changedAt;
    for (int frame = 0; frame < 72; ++frame) {
        w.Step();
        // A profile that is not in the list gives index 3, which the expected sequence below does
        // not contain.
        int index = static_cast<int>(std::find(profiles.begin(), profiles.end(), shape->GetProfile()) -
                                     profiles.begin());
        if (shown.empty() || shown.back() != index) {
            shown.push_back(index);
            changedAt.push_back(frame);
        }
    }
    EXPECT_TRUE(animation->IsRunning());
    // A variant lasts 10 frames, so the changes fall near frames 0, 10, 20 and on to 70, which
    // makes eight entries in 72 frames.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}), shown); // 1.2 s: eight variants
    // Starts at 1 because the first entry has nothing before it to measure from. The tolerance of
    // one frame takes up rounding at the changes.
    for (std::size_t i = 1; i < changedAt.size(); ++i) {
        EXPECT_NEAR(10, changedAt[i] - changedAt[i - 1], 1) << "a variant lasts 1/6 s at 60 frames a second";
    }
}

TEST(ShapeProfileAnimation, OneVariantIsAppliedAgainAndNoVariantsIsReported) {
    test::TestWorld w;
    Object* o = w.Make("Border");
    auto* shape = o->Add<SplineShapeRenderer>();
    auto* animation = o->Add<ShapeProfileAnimation>();
    auto only = std::make_shared<ShapeProfile>();
    animation->ShapeProfiles.emplace_back(only);
    w.Step();
    // Takes the profile away without telling the animation. With a single variant the turn always
    // falls on the same one, and it must still be applied: 0.2 s is longer than the 1/6 s a
    // variant lasts.
    shape->SetProfile(nullptr);
    w.StepSeconds(0.2);
    EXPECT_EQ(only, shape->GetProfile());

    Object* empty = w.Make("Empty");
    empty->Add<SplineShapeRenderer>();
    empty->Add<ShapeProfileAnimation>();
    w.Step();
    EXPECT_TRUE(w.Log.Has(LogLevel::Error, "ShapeProfileAnimation on Empty: ShapeProfiles is empty"));
}

TEST(ScrollingBackground, ScrollsHalfTheChildrenAndJumpsBackWithoutEnd) {
    test::TestWorld w;
    Object* strip = w.Make("Strip");
    auto texture = Texture::Create(4, 4);
    for (int i = 0; i < 2; ++i) {
        Object* child = w.Make("Part" + std::to_string(i), strip);
        child->SetLocalPosition({0.0f, 10.0f * static_cast<float>(i), 0.0f});
        // Four pixels at 0.4 pixels a unit make a part 10 units high, so the two parts, placed at
        // 0 and 10, join without a gap and total 20.
        child->Add<SpriteRenderer>()->SetSprite(Sprite::Create(texture, Vec4(0.0f), {0.5f, 0.5f}, 0.4f));
    }
    auto* scroll = strip->Add<ScrollingBackground>();
    // Two seconds for half of the 20 units is a speed of 5 units a second: -5 after 1 s, close to
    // -10 just before the jump, and 1.07 s x 5 = 5.33 down in the last check.
    SetPrivate(*scroll, "_scrollTime", 2.0);
    w.Step();
    EXPECT_FLOAT_EQ(20.0f, scroll->TotalHeight());
    w.StepSeconds(1.0);
    EXPECT_NEAR(-5.0f, strip->Position().y, 0.2f);
    w.StepSeconds(0.95);
    EXPECT_NEAR(-10.0f, strip->Position().y, 0.4f);
    w.StepSeconds(0.1); // past the seam: back near the start
    EXPECT_NEAR(0.0f, strip->Position().y, 0.4f);
    w.StepSeconds(3.0); // and on: 5.07 s in, the third cycle is 1.07 s along
    EXPECT_NEAR(-5.33f, strip->Position().y, 0.4f);
}

TEST(MovingBackgrounds, MovesAFixedAmountEachFrame) {
    test::TestWorld w;
    Object* o = w.Make("Clouds");
    o->Add<MovingBackgrounds>()->MoveSpeed = {0.01f, 0.0f, 0.0f};
    // The amount is added once a frame and not scaled by the frame's length: 50 x 0.01 = 0.5.
    // Taken as a speed per second it would come to less than 0.01 here.
    w.Step(50);
    EXPECT_NEAR(0.5f, o->Position().x, 1e-4f);
}

TEST(Follow, CopiesTheScaledWorldPositionAndTheRotation) {
    test::TestWorld w;
    Object* leader = w.Make("Leader");
    leader->SetPosition({2.0f, 3.0f, 4.0f});
    Object* parent = w.Make("Parent");
    // The parent stands away from the origin to tell the two spaces apart. The leader's world
    // position is written as the local one, so x is 2; placing the object on the leader would give
    // a local x of -8.
    parent->SetPosition({10.0f, 0.0f, 0.0f});
    Object* o = w.Make("Shadow", parent);
    auto* follow = o->Add<Follow>();
    follow->FollowObject = Ref<Object>(leader);
    w.Step(3);
    EXPECT_EQ(Vec3(2.0f, 3.0f, 4.0f), o->LocalPosition());

    // The leader's (2, 3, 4) times the factors (0.5, 1, 0) is (1, 3, 0), and adding (0, -1, 1)
    // gives the expected (1, 2, 1). The two offsets named here are factors, not distances.
    follow->xOffset = 0.5f;
    follow->zOffset = 0.0f;
    follow->LocalParentOffset = {0.0f, -1.0f, 1.0f};
    follow->FollowRotation = true;
    leader->SetRotation(EulerToQuat({0.0f, 0.0f, 30.0f}));
    w.Step(3);
    EXPECT_EQ(Vec3(1.0f, 2.0f, 1.0f), o->LocalPosition());
    EXPECT_NEAR(30.0f, QuatToEuler(o->LocalRotation()).z, 1e-3f);

    // Switching the follow off stops the position only. The rotation depends on FollowRotation,
    // which is still on, so the turn to 60 degrees comes through.
    follow->ToggleFollow(false);
    leader->SetPosition({8.0f, 8.0f, 8.0f});
    leader->SetRotation(EulerToQuat({0.0f, 0.0f, 60.0f}));
    w.Step(3);
    EXPECT_EQ(Vec3(1.0f, 2.0f, 1.0f), o->LocalPosition());
    EXPECT_NEAR(60.0f, QuatToEuler(o->LocalRotation()).z, 1e-3f);
}

TEST(CameraDepthHandler, SortsAlongTheViewAxis) {
    test::TestWorld w;
    Object* o = w.Make("Camera");
    auto* camera = o->Add<Camera>();
    // Set to false first, so that a true afterwards must come from the handler and not from a
    // default.
    camera->SortAlongViewAxis = false;
    o->Add<CameraDepthHandler>();
    w.Step();
    EXPECT_TRUE(camera->SortAlongViewAxis);
}

// An animator with the offset parameters of the tables, told about entered states by hand.
struct BlinkRig {
    // The world is built with Options() because the controller file has to be in its content
    // folder before Load asks for it. The step gives the animator a frame with its controller
    // before tests use the parameters.
    BlinkRig() : w(Options()) {
        figure = w.Make("Figure");
        animator = figure->Add<Animator>();
        animator->Controller = w.TheWorld.Assets().Load<AnimatorController>("anim/Eyes.json");
        w.Step();
    }
    // Static because it runs while w is still being constructed. Each call writes the controller
    // into a new temporary folder.
    static WorldOptions Options() {
        std::string dir = test::MakeTempDir();
        test::WriteFile(dir + "/anim/Eyes.json", R"({"type": "AnimatorController",
          "Parameters": [{"Name": "Offset", "Type": "Float"}, {"Name": "OffsetEyesGirl01", "Type": "Float"},
                         {"Name": "OffsetEyesGirl02", "Type": "Float"}, {"Name": "OffsetEyesGuy", "Type": "Float"}],
          "Layers": [{"Name": "Base", "DefaultState": "Idle", "States": [{"Name": "Idle"}]}]})");
        WorldOptions o = test::TestWorld::DefaultOptions();
        o.ContentDir = dir;
        return o;
    }
    // Fills in what an animator would hand to a hook. The full path joins layer and state, as in
    // Eyes_Guy.Anim_Eyes_Guy, and a hook may match on it and not on the bare name.
    static AnimatorStateInfo State(const std::string& layer, const std::string& name) {
        AnimatorStateInfo s;
        s.LayerName = layer;
        s.Name = name;
        s.FullPath = layer + "." + name;
        return s;
    }
    test::TestWorld w;
    Object* figure;
    Animator* animator;
};

TEST(BlinkingOffset, LoopStatesGetOffsetsSpreadOverTheWholeRange) {
    BlinkRig r;
    auto* hook = r.figure->Add<LoopOffset>();
    float low = 1.0f;
    float high = 0.0f;
    // With 200 evenly spread draws the chance that none lands in the lowest tenth of the range is
    // 0.9 to the power of 200, under one in a billion, so the two spread checks below are steady.
    // Alternating the names covers both accepted spellings.
    for (int i = 0; i < 200; ++i) {
        hook->OnStateEnter(*r.animator, BlinkRig::State("Eyes", i % 2 == 0 ? "Loop" : "Loop_"));
        float v = r.animator->GetFloat("Offset");
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 0.5f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, 0.05f);
    EXPECT_GT(high, 0.45f);

    // 3 lies outside the range of offsets, so it survives only if the hook writes nothing.
    // "Looping" begins like an accepted name but is not one, so a match on the prefix would fail
    // here.
    r.animator->SetFloat("Offset", 3.0f);
    hook->OnStateEnter(*r.animator, BlinkRig::State("Eyes", "Looping"));
    EXPECT_EQ(3.0f, r.animator->GetFloat("Offset"));
}

TEST(BlinkingOffset, EachRowOfTheTableSetsItsOwnParameter) {
    BlinkRig r;
    auto* hook = r.figure->Add<BlinkingOffsetPartyGroup>();
    // No offset is negative, so a parameter that still holds -1 has not been written.
    for (const char* p : {"OffsetEyesGirl01", "OffsetEyesGirl02", "OffsetEyesGuy"}) {
        r.animator->SetFloat(p, -1.0f);
    }
    // Only the parameter of this row may change. Its offsets may go up to 0.8, further than the
    // 0.5 of LoopOffset.
    hook->OnStateEnter(*r.animator, BlinkRig::State("Eyes_Girl02", "Anim_Eyes_Girl02Loop"));
    EXPECT_EQ(-1.0f, r.animator->GetFloat("OffsetEyesGirl01"));
    EXPECT_GE(r.animator->GetFloat("OffsetEyesGirl02"), 0.0f);
    EXPECT_LE(r.animator->GetFloat("OffsetEyesGirl02"), 0.8f);
    EXPECT_EQ(-1.0f, r.animator->GetFloat("OffsetEyesGuy"));
    // The table names this state by its full path: the same state name in another layer is not it.
    hook->OnStateEnter(*r.animator, BlinkRig::State("Other", "Anim_Eyes_Guy"));
    EXPECT_EQ(-1.0f, r.animator->GetFloat("OffsetEyesGuy"));
    hook->OnStateEnter(*r.animator, BlinkRig::State("Eyes_Guy", "Anim_Eyes_Guy"));
    EXPECT_GE(r.animator->GetFloat("OffsetEyesGuy"), 0.0f);
}

TEST(BlinkingOffset, FiguresOnOneControllerBlinkOutOfStep) {
    std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "/anim/Open.json", R"({"type": "AnimationClip", "Length": 3})");
    test::WriteFile(dir + "/anim/Blink.json", R"({"type": "AnimatorController",
      "Parameters": [{"Name": "Offset", "Type": "Float"}],
      "Layers": [{"Name": "Eyes", "States": [{"Name": "Loop", "Clip": "anim/Open.json", "Hooks": ["LoopOffset"],
                                              "CycleOffset": "Offset"}, {"Name": "Shut"}],
                  "Transitions": [{"From": "Loop", "To": "Shut", "HasExitTime": true, "ExitTime": 1}]}]})");
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.ContentDir = dir;
    test::TestWorld w(options);
    std::vector<Animator*> figures;
    for (int i = 0; i < 4; ++i) {
        Object* o = w.Make("Figure" + std::to_string(i));
        // The Loop state lists LoopOffset among its hooks and takes its cycle offset from the
        // Offset parameter. Entering the state therefore lets the hook choose where that figure's
        // loop begins, although all four use one controller file.
        o->Add<LoopOffset>();
        figures.push_back(o->Add<Animator>());
        figures.back()->Controller = w.TheWorld.Assets().Load<AnimatorController>("anim/Blink.json");
    }
    w.Step();
    std::vector<float> times;
    for (Animator* a : figures) {
        ASSERT_TRUE(a->IsInState("Loop"));
        times.push_back(a->CurrentState().Time);
        EXPECT_GE(times.back(), 0.0f);
        // The largest offset is 0.5, and the step above may already have played one frame on top
        // of it.
        EXPECT_LE(times.back(), 0.5f + 1.0f / 60.0f);
    }
    // Sorting puts the earliest and the latest figure at the ends, so their difference is the
    // widest gap among the four.
    std::sort(times.begin(), times.end());
    EXPECT_GT(times.back() - times.front(), 0.05f) << "the figures start their loops at different points";
}

TEST(TransparentPanelBorder, PassesTheCameraImageThroughItsMaterialWhileEnabled) {
    test::TestWorld w;
    Object* o = w.Make("PanelCamera");
    auto* camera = o->Add<Camera>();
    auto* border = o->Add<TransparentPanelBorder>();
    border->material = AssetRef<Material>(Material::Create(nullptr));
    // The component was enabled when it was added, before it had a material. Switching it off and
    // on runs the enabling again with the material in place.
    border->SetEnabled(false);
    border->SetEnabled(true);
    EXPECT_EQ(border->material, camera->ImagePass);
    border->SetEnabled(false);
    EXPECT_FALSE(camera->ImagePass);

    Object* bare = w.Make("Bare");
    bare->Add<TransparentPanelBorder>();
    // Checked without stepping a frame, so the missing camera has to be reported while the
    // component is being added.
    EXPECT_TRUE(w.Log.Has(LogLevel::Error, "TransparentPanelBorder on Bare: the object has no Camera"));
}

TEST(FindAllComponentsInScene, ReportsTheAudioManagersOneSecondIn) {
    test::TestWorld w;
    w.Make("Audio")->Add<AudioManager>();
    w.Make("Probe")->Add<FindAllComponentsInScene>();
    // The report is due at 1 s: nothing may be logged at 0.9 s, and both lines must be there by
    // 1.1 s. The first gives the type with the number found, the second the name of the object
    // that carries it.
    w.StepSeconds(0.9);
    EXPECT_FALSE(w.Log.HasContaining(LogLevel::Log, "All components of "));
    w.StepSeconds(0.2);
    EXPECT_TRUE(w.Log.Has(LogLevel::Log, "All components of AudioManager:1"));
    EXPECT_TRUE(w.Log.Has(LogLevel::Log, "am name:Audio"));
}

} // namespace
} // namespace pw::game
