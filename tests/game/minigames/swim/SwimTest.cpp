/*
 * Tests the swimmer, the controller that switches ground pieces and slows the level, the trigger
 * zones and the snap of plants to the ocean floor, all in a simulated world without a window.
 * SwimWorld supplies layers, zero gravity and a tagged swimmer, so a change in speed comes from
 * the code under test. The tests then step frames and read bodies, pools, bounds and positions.
 * Timers and physics advance only through those steps, so the step lengths are chosen to fall just
 * before or after a cooldown or duration.
 */
#include "game/minigames/runner/CameraBehavior.h"
#include "game/minigames/runner/LevelManager.h"
#include "game/minigames/swim/SwimForceField.h"
#include "game/minigames/swim/SwimGameController.h"
#include "game/minigames/swim/SwimGameEventTrigger.h"
#include "game/minigames/swim/SwimGameZoomTrigger.h"
#include "game/minigames/swim/SwimPlayerController.h"
#include "game/minigames/swim/UnderwaterBottomSnap.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Asset.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/MultipleObjectPooler.h"
#include "platform/toolkit/ObjectPooler.h"
#include "platform/toolkit/PoolableObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace pw::game {
namespace {

// A swim world: the project's layers (8 "Ground", 11 "OceanFloor"), no gravity unless a test
// sets it, and a swimmer tagged "Player" on a dynamic body.
struct SwimWorld {
    SwimWorld() {
        // The position in this list is the layer number, so the empty names must stay to keep
        // "Ground" at 8 and "OceanFloor" at 11.
        W().Project().Layers = {"Normal", "Effects", "PointerSkip", "", "", "Screen",
                                "",       "",        "Ground",      "", "", "OceanFloor"};
        W().Get<Physics2D>().SetGravity(Vec2(0.0f));
        Object* o = t.Make("Swimmer");
        o->SetTag("Player");
        o->Add<Rigidbody2D>();
        o->Add<CircleCollider2D>()->Radius = 0.3f;
        swimmer = o->Add<SwimPlayerController>();
        swimmer->FlapForce = Vec3(0.0f, 3.0f, 0.0f);
        swimmer->CooldownBetweenFlaps = 0.5f;
    }
    World& W() { return t.TheWorld; }
    Rigidbody2D& Body() { return *swimmer->GetObject().Get<Rigidbody2D>(); }
    AssetRef<Template> MakeTemplate(const std::string& path, const std::string& json) {
        auto templ = std::make_shared<Template>();
        templ->Data = Value::parse(json);
        // Stored and then loaded by the same path, so the reference comes from the asset store.
        // Give each template in a world its own path.
        W().Assets().Add(path, templ);
        return AssetRef<Template>(W().Assets().Load<Template>(path));
    }
    Object* Zone(const std::string& name, Vec2 at) {
        Object* z = t.Make(name);
        z->SetPosition(Vec3(at, 0.0f));
        auto* box = z->Add<BoxCollider2D>();
        // The box is centred on the object, so a zone reaches 1 unit to each side of it.
        box->Size = Vec2(2.0f);
        box->IsTrigger = true;
        return z;
    }

    pw::test::TestWorld t;
    SwimPlayerController* swimmer = nullptr;
};

TEST(SwimPlayerController, KicksOncePerCooldownAndStartsKinematicUntilGameStart) {
    SwimWorld s;
    int kicks = 0;
    s.swimmer->OnFlap.AddListener([&](const auto&) { ++kicks; });
    s.t.Step();
    EXPECT_TRUE(s.Body().IsKinematic());
    s.swimmer->GameStart();
    s.t.Step();
    EXPECT_FALSE(s.Body().IsKinematic());
    s.swimmer->MainActionStart();
    s.t.StepSeconds(0.2);
    // Only 0.2 s of the 0.5 s cooldown has passed, so this kick is dropped. The next one comes 0.6
    // s after the first and counts.
    s.swimmer->MainActionStart();
    EXPECT_EQ(kicks, 1);
    s.t.StepSeconds(0.4);
    s.swimmer->MainActionStart();
    EXPECT_EQ(kicks, 2);
    s.t.Step(2);
    // Two kicks leave a speed of 3 and not 6: a kick replaces the vertical speed rather than
    // adding to it.
    EXPECT_NEAR(s.Body().Velocity().y, 3.0f, 1e-3f);
    EXPECT_TRUE(s.swimmer->ShouldResetPosition);
}

TEST(SwimPlayerController, TheAdjusterSlowsOnlySinking) {
    SwimWorld s;
    s.swimmer->GravityAdjuster = Vec2(1.0f, 0.9f);
    s.swimmer->GameStart();
    s.t.Step();
    s.Body().SetVelocity(Vec2(0.0f, 2.0f));
    s.t.StepSeconds(0.2);
    EXPECT_NEAR(s.Body().Velocity().y, 2.0f, 1e-4f); // rising: untouched
    s.Body().SetVelocity(Vec2(0.0f, -2.0f));
    // The adjuster works once per physics step, so the steps are counted instead of assumed. Ten
    // steps, for example, would give -2 * 0.9^10 = -0.70.
    std::int64_t steps = s.W().GetTime().PhysicsStepCount;
    s.t.StepSeconds(0.2);
    int n = static_cast<int>(s.W().GetTime().PhysicsStepCount - steps);
    // With no physics step the expected value would be the unchanged -2, and the check below would
    // prove nothing.
    ASSERT_GT(n, 0);
    EXPECT_NEAR(s.Body().Velocity().y, -2.0f * std::pow(0.9f, static_cast<float>(n)), 1e-3f);
}

TEST(SwimPlayerController, BreathesAgainAfterASecond) {
    SwimWorld s;
    Object* bubbles = s.t.Make("Air", &s.swimmer->GetObject());
    auto* air = bubbles->Add<ParticleSystem>();
    air->Stop();
    // Stopped and inactive beforehand, so both checks at the end can only pass through Breathe.
    // CallLater finds the method by its name, so the string must match it.
    bubbles->SetActive(false);
    s.swimmer->AirParticles = Ref<ParticleSystem>(air);
    s.swimmer->CallLater("Breathe", 1.0f);
    s.t.StepSeconds(1.1);
    EXPECT_TRUE(bubbles->ActiveSelf());
    EXPECT_TRUE(air->IsPlaying());
}

// Entries is the pool size and must be at least 3, because the expected strings subtract up to 3
// and cast to an unsigned size. EnabledAfterReset has one digit per pool entry, 1 for enabled.
struct GroundCase {
    int Entries;
    std::string EnabledAfterReset;
};

class GroundTest : public ::testing::TestWithParam<GroundCase> {};

TEST_P(GroundTest, TheGroundPoolSwitchesBetweenRegularEventAndMixedPieces) {
    const GroundCase& c = GetParam();
    SwimWorld s;
    Object* o = s.t.Make("Ground");
    auto* pool = o->Add<toolkit::MultipleObjectPooler>();
    for (int i = 0; i < c.Entries; ++i) {
        // Each entry starts enabled, so the controller itself must switch off those after the
        // second.
        pool->Pool.push_back({s.MakeTemplate("P" + std::to_string(i) + ".json",
                                             R"({"name": "P)" + std::to_string(i) +
                                                 R"(", "components": [{"type": "PoolableObject"}]})"),
                              1, true});
    }
    auto* controller = s.t.Make("Controller")->Add<SwimGameController>();
    controller->EventSpawner = Ref<toolkit::MultipleObjectPooler>(pool);
    s.t.Step();
    auto enabled = [&] {
        std::string e;
        for (const auto& entry : pool->Pool) {
            e += entry.Enabled ? '1' : '0';
        }
        return e;
    };
    EXPECT_EQ(enabled(), "11" + std::string(static_cast<std::size_t>(c.Entries - 2), '0'));
    controller->StartTunnel(0);
    // Event pieces begin at pool entry 2, so StartTunnel(0) leaves only that one on: "0010" for
    // four entries, "00100" for five.
    EXPECT_EQ(enabled(), "001" + std::string(static_cast<std::size_t>(c.Entries - 3), '0'));
    controller->ResetGround();
    EXPECT_EQ(enabled(), c.EnabledAfterReset);
    // Index 7 would be pool entry 9, past the end of both pool sizes.
    controller->StartTunnel(7);
    EXPECT_TRUE(
        s.t.Log.Has(LogLevel::Error,
                    "SwimGameController on 'Controller': StartTunnel(7) has no event piece of that index"));
}

// The pool size decides what a reset brings back: with four entries only the two regular pieces,
// with five also the first event piece.
INSTANTIATE_TEST_SUITE_P(SwimGameController, GroundTest,
                         ::testing::Values(GroundCase{4, "1100"}, GroundCase{5, "11100"}));

TEST(SwimGameController, SlowsTheWorldToAStopAndKeepsIt) {
    SwimWorld s;
    Object* levelObject = s.t.Make("Level");
    auto* level = levelObject->Add<LevelManager>();
    level->PlayableCharacters = {Ref<toolkit::PlayableCharacter>(s.swimmer)};
    level->StartingPosition = Ref<Object>(s.t.Make("Start"));
    level->InitialSpeed = 8.0f;
    level->IntroFadeDuration = 0.0f;
    auto* controller = s.t.Make("Controller")->Add<SwimGameController>();
    s.t.Step();
    controller->SlowDown(1.0f);
    // The maximum drops at once, while the speed itself takes the full second to go from 8 to 0.
    EXPECT_FLOAT_EQ(level->MaximumSpeed, 0.01f);
    s.t.StepSeconds(0.5);
    EXPECT_GT(level->Speed(), 0.0f);
    EXPECT_LT(level->Speed(), 8.0f);
    s.t.StepSeconds(0.6);
    EXPECT_EQ(level->Speed(), 0.0f);
    // A further second shows that the level does not speed up again once it has stopped.
    s.t.StepSeconds(1.0);
    EXPECT_EQ(level->Speed(), 0.0f);
}

TEST(SwimTriggers, EachZoneReactsToTheSwimmerOnly) {
    SwimWorld s;
    s.swimmer->GameStart();
    Object* camObject = s.t.Make("Camera");
    camObject->Add<Camera>()->IsMain = true;
    auto* cam = camObject->Add<CameraBehavior>();
    cam->TopRightBounds = Vec2(10.0f, 4.0f);
    auto* lift = s.Zone("Lift", {0.0f, 0.0f})->Add<SwimForceField>();
    lift->ForceVector = Vec2(0.0f, 5.0f);
    auto* event = s.Zone("Event", {0.0f, 0.0f})->Add<SwimGameEventTrigger>();
    int raised = 0;
    event->TriggerEvent.AddListener([&](const auto&) { ++raised; });
    auto* zoom = s.Zone("Zoom", {0.0f, 0.0f})->Add<SwimGameZoomTrigger>();
    zoom->_zoomLevel = 1.5f;
    zoom->_zoomDuration = 1.0f;
    // A stranger passes first: nothing happens.
    Object* fish = s.t.Make("Fish");
    fish->SetPosition(Vec3(0.0f, 0.0f, 0.0f));
    fish->Add<Rigidbody2D>()->GravityScale = 0.0f;
    fish->Add<CircleCollider2D>();
    // Moved away before the first step, well outside the zones that end at x = 1, so that only the
    // untagged fish is inside them.
    s.swimmer->GetObject().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    s.t.Step(3);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(zoom->IsEnabled());
    s.swimmer->GetObject().SetPosition(Vec3(0.0f));
    s.swimmer->ResetPositionSpeed = 0.0f;
    s.t.StepSeconds(0.5);
    // The swimmer stays inside for the whole half second, yet the event is raised once, and the
    // trigger then disables itself.
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(event->IsEnabled());
    EXPECT_FALSE(zoom->IsEnabled());
    EXPECT_GT(s.Body().Velocity().y, 1.0f); // lifted while inside
    s.t.StepSeconds(0.6);
    // After 1.1 s the zoom of 1 s is over. The 0.6 is added before scaling: (4 + 0.6) * 1.5 = 6.9,
    // not 4 * 1.5 + 0.6 = 6.6.
    EXPECT_NEAR(cam->TopRightBounds.y, (4.0f + 0.6f) * 1.5f, 1e-3f);
}

TEST(UnderwaterBottomSnap, PutsTheFootOnTheFloorAndIgnoresOtherLayers) {
    SwimWorld s;
    Object* floor = s.t.Make("Floor");
    floor->SetLayer(11);
    floor->SetPosition(Vec3(0.0f, -4.5f, 0.0f));
    floor->Add<BoxCollider2D>()->Size = Vec2(20.0f, 1.0f); // top at -4
    Object* rock = s.t.Make("Rock");
    rock->SetPosition(Vec3(0.0f, -2.0f, 0.0f));
    // Its top is at -1.75, between the weed and the floor. If the rock counted, the weed would
    // stop at -0.75.
    rock->Add<BoxCollider2D>()->Size = Vec2(20.0f, 0.5f); // in the way, on layer 0
    Object* weed = s.t.Make("Weed");
    weed->SetPosition(Vec3(2.0f, 3.0f, 0.0f));
    Object* foot = s.t.Make("Foot", weed);
    foot->SetLocalPosition(Vec3(0.0f, -1.0f, 0.0f));
    weed->Add<toolkit::PoolableObject>();
    weed->Add<UnderwaterBottomSnap>();
    s.t.Step();
    // The foot hangs 1 below the weed, so the weed ends 1 above the floor's top: -4 + 1 = -3.
    EXPECT_NEAR(weed->Position().y, -3.0f, 1e-3f);
    EXPECT_NEAR(foot->Position().y, -4.0f, 1e-3f);
    weed->SetPosition(Vec3(40.0f, 3.0f, 0.0f)); // no floor below: stays where it was spawned
    // Finishing a spawn runs the snap again, as happens whenever a pooled object is reused. The
    // floor ends at x = 10, so at x = 40 nothing is found.
    weed->Get<toolkit::PoolableObject>()->TriggerOnSpawnComplete();
    EXPECT_NEAR(weed->Position().y, 3.0f, 1e-4f);
    weed->SetPosition(Vec3(-3.0f, 3.0f, 0.0f));
    weed->Get<toolkit::PoolableObject>()->TriggerOnSpawnComplete();
    EXPECT_NEAR(weed->Position().y, -3.0f, 1e-3f);
}

} // namespace
} // namespace pw::game
