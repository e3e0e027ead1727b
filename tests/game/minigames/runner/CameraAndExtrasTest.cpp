/*
 * Steps a small runner world and reads back scrolling layers, camera, ground shadow, spawner
 * timetable and achievements. Apart from the time parsing, each test has its own RunnerWorld and
 * sets up its components before it steps frames or triggers events. Frames last 1/60 s, so results
 * that depend on time are compared with a margin. Tests that go through the level's speed fix its
 * initial and maximum values before r.Start().
 */
#include "RunnerWorld.h"

#include "game/minigames/runner/AchievementRules.h"
#include "game/minigames/runner/CameraBehavior.h"
#include "game/minigames/runner/DemoScenarioManager.h"
#include "game/minigames/runner/Parallax.h"
#include "game/minigames/runner/ParallaxOffset.h"
#include "game/minigames/runner/Shadow.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/toolkit/ToolkitEvents.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pw::game {
namespace {

using test::Frame;

TEST(Parallax, ALeftLayerTenUnitsWideJumpsBackOnceItIsMoreThanAWidthLeftOfItsStart) {
    test::RunnerWorld r;
    Object* layer = r.t.Make("Hills");
    auto* box = layer->Add<BoxCollider2D>();
    box->Size = Vec2(10.0f, 2.0f);
    auto* parallax = layer->Add<Parallax>();
    parallax->ParallaxSpeed = 60.0f; // 6 units a second without a level
    r.t.Step();
    Object* clone = parallax->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(parallax->Width(), 10.0f);
    EXPECT_NEAR(clone->Position().x - layer->Position().x, 10.0f, 1e-4f);
    // The copy carries no Parallax, as one there would make a further copy; the layer's component
    // has to move both.
    EXPECT_EQ(clone->Get<Parallax>(), nullptr);
    float lowest = 0.0f;
    // 3 s at 6 units a second are 18 units, so the jump after 10 units, at about 1.67 s, falls
    // inside the run.
    for (int i = 0; i < 60 * 3; ++i) {
        r.t.Step();
        lowest = std::min(lowest, layer->Position().x);
        // The pair always covers [-10, 10] without a gap between them.
        EXPECT_NEAR(clone->Position().x - layer->Position().x, 10.0f, 1e-3f);
        EXPECT_LE(layer->Position().x, 0.0f + 1e-4f);
    }
    // The jump may come one frame late, and a frame moves the layer 6 / 60 = 0.1, so the lowest
    // position is about -10.1. The next check makes sure it went nearly its full width.
    EXPECT_GE(lowest, -10.0f - 6.0f * Frame - 1e-3f);
    EXPECT_LT(lowest, -9.8f);
}

TEST(ParallaxOffset, TheOffsetWrapsPastOne) {
    test::RunnerWorld r;
    r.level->InitialSpeed = 1.0f;
    // A maximum of at most 0.1 turns acceleration off, so the level keeps the speed of 1 used in
    // the sum below.
    r.level->MaximumSpeed = 0.01f;
    r.Start();
    Object* sky = r.t.Make("Sky");
    auto* renderer = sky->Add<SpriteRenderer>();
    auto* offset = sky->Add<ParallaxOffset>();
    // 0.05 a frame: Speed / 300 x level speed 1 x 1/60 s.
    offset->Speed = 0.05f * 300.0f * 60.0f;
    r.t.Step();
    EXPECT_EQ(ParallaxOffset::CurrentParallaxOffset(), offset);
    float last = 0.0f;
    bool wrapped = false;
    for (int i = 0; i < 40; ++i) {
        r.t.Step();
        float now = renderer->OwnMaterial()->MainTextureOffset.x;
        // The wrap comes on the step past 1 and keeps the overshoot: 1.0 + 0.05 - 1.0 = 0.05. The
        // 40 frames add up to 2.0, enough for a wrap.
        EXPECT_LE(now, 1.0f);
        if (now < last) {
            EXPECT_NEAR(now, last + 0.05f - 1.0f, 1e-4f);
            wrapped = true;
        }
        last = now;
    }
    EXPECT_TRUE(wrapped);
}

// Both pointers refer to components in r's world, so a rig must not outlive it. The zoom offset
// runs from (0, 0) to (4, 2) in x and y; tests change other fields before r.Start().
struct CameraRig {
    explicit CameraRig(test::RunnerWorld& r) {
        Object* o = r.t.Make("LevelCamera");
        camera = o->Add<Camera>();
        camera->IsMain = true;
        behavior = o->Add<CameraBehavior>();
        behavior->MinimumZoom = Vec3(0.0f, 0.0f, -10.0f);
        behavior->MaximumZoom = Vec3(4.0f, 2.0f, -10.0f);
        behavior->CameraSpeed = 1000.0f; // follows at once
        behavior->CameraCanOnlyMoveWithinBounds = false;
    }
    Camera* camera;
    CameraBehavior* behavior;
};

TEST(CameraBehavior, TheZoomOffsetRunsAlongTheLineFromMinimumToMaximumAndBeyond) {
    test::RunnerWorld r;
    r.level->InitialSpeed = 10.0f;
    r.level->MaximumSpeed = 10.0f;
    CameraRig rig(r);
    r.Start();
    // Speed 10 over maximum 10 gives 1, the end of the line at (4, 2). With the maximum at 5 the
    // ratio is 2 and is not clamped, which gives (8, 4).
    r.t.Step();
    EXPECT_NEAR(rig.behavior->CurrentZoomOffset().x, 4.0f, 1e-4f);
    EXPECT_NEAR(rig.behavior->CurrentZoomOffset().y, 2.0f, 1e-4f);
    r.level->MaximumSpeed = 5.0f; // speed 10 is twice the maximum
    r.t.Step();
    EXPECT_NEAR(rig.behavior->CurrentZoomOffset().x, 8.0f, 1e-3f);
    EXPECT_NEAR(rig.behavior->CurrentZoomOffset().y, 4.0f, 1e-3f);
}

TEST(CameraBehavior, WithinBoundsTheCameraStaysInsideTheRectangleLessTheHalfView) {
    test::RunnerWorld r;
    CameraRig rig(r);
    rig.camera->ViewportRect = Vec4(0.0f, 0.0f, 0.9f, 1.0f); // 1152 x 720 pixels: aspect 1.6
    rig.behavior->CameraCanOnlyMoveWithinBounds = true;
    rig.behavior->BottomLeftBounds = Vec2(-10.0f, -20.0f);
    rig.behavior->TopRightBounds = Vec2(10.0f, 20.0f);
    // Half the view is 5 high and 5 x 1.6 = 8 wide, so the camera's x stays between -10 + 8 = -2
    // and 10 - 8 = 2, though the character goes to 30 and -30.
    rig.behavior->MinimumZoomOrthographic = 5.0f;
    rig.behavior->FollowsPlayerX = true;
    r.Start();
    for (float x : {30.0f, -30.0f}) {
        r.character->GetObject().SetPosition(Vec3(x, 0.0f, 0.0f));
        r.t.Step(3);
        EXPECT_NEAR(rig.camera->GetObject().Position().x, x > 0 ? 2.0f : -2.0f, 1e-3f) << x;
    }
}

TEST(CameraBehavior, TheTimedZoomMovesSizeTopBoundElementsAndBackground) {
    test::RunnerWorld r;
    CameraRig rig(r);
    rig.behavior->TopRightBounds = Vec2(10.0f, 4.0f);
    rig.behavior->MaximumZoomOrthographic = 5.0f;
    Object* ocean = r.t.Make("Ocean");
    rig.behavior->OceanBackground = Ref<Object>(ocean);
    std::vector<Object*> elements;
    for (int i = 0; i < 3; ++i) {
        elements.push_back(r.t.Make("Top" + std::to_string(i)));
        rig.behavior->TopBoundsElements.emplace_back(elements.back());
    }
    r.Start();
    // The zoom takes 2 s: after 1.0 s the bound is still on its way, after 2.1 s it rests. The
    // size becomes 5 x 1.5 = 7.5, and the ocean is scaled by the same factor.
    rig.behavior->ZoomCamera(1.5f, 2.0f);
    r.t.StepSeconds(1.0);
    EXPECT_LT(rig.behavior->TopRightBounds.y, 6.9f);
    EXPECT_GT(rig.behavior->TopRightBounds.y, 4.0f);
    r.t.StepSeconds(1.1);
    EXPECT_NEAR(rig.behavior->TopRightBounds.y, 6.9f, 1e-4f);
    EXPECT_NEAR(rig.camera->OrthographicSize, 7.5f, 1e-4f);
    // The elements sit at -0.5, +1 and +2.5 from the top bound: 6.9 gives 6.4, 7.9 and 9.4. After
    // the reset the third is at 4 + 2.5 = 6.5.
    EXPECT_NEAR(elements[0]->LocalPosition().y, 6.4f, 1e-4f);
    EXPECT_NEAR(elements[1]->LocalPosition().y, 7.9f, 1e-4f);
    EXPECT_NEAR(elements[2]->LocalPosition().y, 9.4f, 1e-4f);
    EXPECT_NEAR(ocean->LocalScale().x, 1.5f, 1e-4f);
    rig.behavior->ResetCameraZoom(1.0f);
    r.t.StepSeconds(1.1);
    EXPECT_NEAR(rig.behavior->TopRightBounds.y, 4.0f, 1e-4f);
    EXPECT_NEAR(rig.camera->OrthographicSize, 5.0f, 1e-4f);
    EXPECT_NEAR(elements[2]->LocalPosition().y, 6.5f, 1e-4f);
    EXPECT_NEAR(ocean->LocalScale().x, 1.0f, 1e-4f);
}

struct ShadowCase {
    float Height; // of the object above the ground's top
    float Shift;
    float Scale;
};

class ShadowTest : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(ShadowTest, ShiftsSidewaysAndShrinksWithHeight) {
    const ShadowCase& c = GetParam();
    test::RunnerWorld r;
    Object* ground = r.t.Make("Ground");
    ground->SetLayer(8);
    ground->SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground->Add<BoxCollider2D>()->Size = Vec2(40.0f, 1.0f); // top at y = 0
    Object* flyer = r.t.Make("Flyer");
    flyer->SetPosition(Vec3(0.0f, c.Height, 0.0f));
    auto* shadow = flyer->Add<Shadow>();
    shadow->ShadowTemplate = r.MakeTemplate("Shade.json", R"({"name": "Shade", "scale": [2, 1, 1],
        "components": [{"type": "SpriteRenderer"}]})");
    shadow->GroundMask = 1u << 8;
    r.t.Step(2);
    Object* shade = shadow->ShadowObject();
    ASSERT_NE(shade, nullptr);
    // h = shadow y - own y (no box on the flyer): -Height.
    EXPECT_NEAR(shade->Position().x, c.Shift, 1e-4f);
    EXPECT_NEAR(shade->Position().y, 0.0f, 1e-4f);
    // The factor multiplies the template's own scale of (2, 1). At height 2 it is 1 / (1 + 2) =
    // 1/3, so x becomes 0.667 and y 0.333, with a shift of -3 x 2 / 10 = -0.6.
    EXPECT_NEAR(shade->LocalScale().x, 2.0f * c.Scale, 1e-4f);
    EXPECT_NEAR(shade->LocalScale().y, 1.0f * c.Scale, 1e-4f);
    // The ground ends at x = 20. With nothing below, the shade's renderer is switched off but its
    // object stays, so the pointer can still be used.
    flyer->SetPosition(Vec3(100.0f, c.Height, 0.0f)); // no ground below
    r.t.Step(2);
    EXPECT_FALSE(shade->Get<SpriteRenderer>()->IsEnabled());
}

// Scale: 1 / (|h / 2| + 2); shift: -3 x |h| / 10.
INSTANTIATE_TEST_SUITE_P(Shadow, ShadowTest,
                         ::testing::Values(ShadowCase{0.0f, 0.0f, 0.5f}, ShadowCase{2.0f, -0.6f, 1.0f / 3.0f},
                                           ShadowCase{6.0f, -1.8f, 0.2f}));

TEST(DemoScenarioManager, SwitchesTheSpawnersOnAndOffInTimeOrder) {
    test::RunnerWorld r;
    Object* o = r.t.Make("Scenario");
    auto* scenario = o->Add<DemoScenarioManager>();
    auto make = [&](const char* name) {
        Object* s = r.t.Make(name);
        s->SetActive(false);
        return s;
    };
    Object* obstacles = make("Obstacles");
    Object* weeds = make("Weeds");
    Object* weedsBg = make("WeedsBg");
    Object* ship = make("Ship");
    Object* bombs = make("Bombs");
    Object* rocks = make("Rocks");
    scenario->ObstacleSpawner = Ref<Object>(obstacles);
    scenario->WeedSpawner = Ref<Object>(weeds);
    scenario->WeedSpawnerBg = Ref<Object>(weedsBg);
    scenario->ShipObject = Ref<Object>(ship);
    scenario->BombSpawner = Ref<Object>(bombs);
    scenario->RockSpawner = Ref<Object>(rocks);
    // One digit per object in the order of the list: "100111" means obstacles, ship, bombs and
    // rocks are on and both weed spawners off.
    auto state = [&] {
        std::string s;
        for (Object* x : {obstacles, weeds, weedsBg, ship, bombs, rocks}) {
            s += x->ActiveSelf() ? '1' : '0';
        }
        return s;
    };
    r.t.Step();
    ASSERT_EQ(scenario->Events().size(), 6u);
    std::vector<std::pair<double, std::string>> expected = {
        {1.9, "000000"},  {2.2, "100000"},  {10.2, "111000"}, {30.2, "101100"},
        {40.2, "100111"}, {50.2, "100100"}, {95.2, "111100"}};
    // The step is worked out from the current time, so rounding to frames does not add up over the
    // list. The samples 0.2 s after a change leave room for the frame in which it happens.
    for (const auto& [at, s] : expected) {
        r.t.StepSeconds(at - r.t.Now());
        EXPECT_EQ(state(), s) << at;
    }
}

TEST(ScenarioManager, ReadsHoursMinutesSecondsAndMilliseconds) {
    EXPECT_FLOAT_EQ(*toolkit::ScenarioManager::ParseTime("00:01:35:000"), 95.0f);
    EXPECT_FLOAT_EQ(*toolkit::ScenarioManager::ParseTime("01:00:00:250"), 3600.25f);
    // Too few or too many fields, letters and a negative number are refused; a missing millisecond
    // field is not taken as 0.
    for (const char* bad : {"", "00:00:02", "00:00:xx:000", "00:00:02:000:1", "-1:00:00:000"}) {
        EXPECT_FALSE(toolkit::ScenarioManager::ParseTime(bad).has_value()) << bad;
    }
}

TEST(AchievementRules, UnlocksByToolkitEventAndCountsJumps) {
    test::RunnerWorld r;
    auto* rules = r.t.Make("Rules")->Add<AchievementRules>();
    auto& service = rules->Service();
    // No frame runs before this, so the rules must listen as soon as they are added. One jump
    // earns the first achievement, while the other counts jumps and is still locked at 2.
    toolkit::ToolkitEvents::Trigger(r.W(), "Jump");
    toolkit::ToolkitEvents::Trigger(r.W(), "Jump");
    EXPECT_TRUE(service.IsUnlocked("aSmallStepForMan"));
    EXPECT_EQ(service.Progress("toInfinityAndBeyond"), 2);
    EXPECT_FALSE(service.IsUnlocked("toInfinityAndBeyond"));
    EXPECT_FALSE(service.IsUnlocked("timeStop"));
    toolkit::ToolkitEvents::Trigger(r.W(), "Pause");
    toolkit::ToolkitEvents::Trigger(r.W(), "GameStart");
    toolkit::ToolkitEvents::Trigger(r.W(), "LifeLost");
    for (const char* id : {"timeStop", "theFirestarter", "theEndOfEverything"}) {
        EXPECT_TRUE(service.IsUnlocked(id)) << id;
    }
    EXPECT_TRUE(r.t.Log.Has(LogLevel::Log, "Achievement unlocked: Time stop"));
}

} // namespace
} // namespace pw::game
