#include "RunnerWorld.h"

#include "game/minigames/runner/DistanceSpawner.h"
#include "game/minigames/runner/LevelSelector.h"
#include "game/minigames/runner/LinkedSpawner.h"
#include "game/minigames/runner/SplashScreen.h"
#include "game/minigames/runner/StartScreen.h"
#include "game/minigames/runner/TimedSpawner.h"
#include "platform/toolkit/ObjectBounds.h"
#include "platform/toolkit/ObjectPooler.h"
#include "platform/toolkit/SimpleObjectPooler.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

// A pool of ten pieces two units wide (box colliders) on an object with the spawner S.
template <class S> S* MakeSpawner(test::RunnerWorld& r, const std::string& name, Vec3 at) {
    auto templ = r.MakeTemplate(name + ".json", R"({"name": "Piece", "components": [
        {"type": "BoxCollider2D", "Size": [2, 1]}, {"type": "PoolableObject"}]})");
    Object* o = r.t.Make(name);
    o->SetPosition(at);
    auto* pool = o->Add<toolkit::SimpleObjectPooler>();
    pool->GameObjectToPool = templ;
    pool->PoolSize = 10;
    return o->Add<S>();
}

TEST(TimedSpawner, CountsOnlyWhileTheRunIsInProgress) {
    test::RunnerWorld r;
    r.level->StartCountdown = 2;
    auto* spawner = MakeSpawner<TimedSpawner>(r, "Timed", Vec3(5.0f, 0.0f, 0.0f));
    spawner->MinSpawnTime = 0.5f;
    spawner->MaxSpawnTime = 0.5f;
    spawner->MinimumSpawnOffset = Vec3(0.0f, -1.0f, 0.0f);
    spawner->MaximumSpawnOffset = Vec3(0.0f, 1.0f, 0.0f);
    // The interval is drawn when the spawner is enabled: again, with these limits.
    spawner->SetEnabled(false);
    spawner->SetEnabled(true);
    r.Start();
    r.t.StepSeconds(1.9); // the countdown is still running
    EXPECT_EQ(spawner->Pooler()->ActiveCount(), 0u);
    r.t.StepSeconds(1.2); // 1 s of run: two spawns
    EXPECT_EQ(spawner->Pooler()->ActiveCount(), 2u);
}

TEST(DistanceSpawner, LaysPiecesEdgeToEdgeWithTheirGap) {
    test::RunnerWorld r;
    auto* spawner = MakeSpawner<DistanceSpawner>(r, "Row", Vec3(0.0f));
    spawner->MinimumGap = Vec3(0.5f);
    spawner->MaximumGap = Vec3(0.5f);
    r.Start();
    r.t.Step();
    ASSERT_EQ(spawner->Pooler()->ActiveCount(), 1u);
    Object* first = nullptr;
    for (Object* o : r.W().AllObjects(false)) {
        if (o->Name() == "Piece") {
            first = o;
        }
    }
    ASSERT_NE(first, nullptr);
    first->Translate(Vec3(-3.0f, 0.0f, 0.0f)); // its right edge at -2: room for the next after a gap
    r.t.Step();
    ASSERT_EQ(spawner->Pooler()->ActiveCount(), 2u);
    float lastMin = 1e9f;
    for (Object* o : r.W().AllObjects(false)) {
        if (o->Name() == "Piece" && o != first) {
            lastMin = toolkit::ObjectBounds::Of(*o).Min().x;
        }
    }
    EXPECT_NEAR(lastMin, toolkit::ObjectBounds::Of(*first).Max().x + 0.5f, 1e-3f);
}

TEST(LinkedSpawner, KeepsAChainUpToItsDistanceAheadOfThePlayer) {
    test::RunnerWorld r;
    auto* spawner = MakeSpawner<LinkedSpawner>(r, "Chain", Vec3(0.0f));
    spawner->SpawnDistanceFromPlayer = 7.0f;
    r.Start(); // the player stands at the start, x = 0
    r.t.Step();
    // Pieces 2 wide from x = -1: ends at 1, 3, 5, 7 -> four pieces reach 7.
    EXPECT_EQ(spawner->Pooler()->ActiveCount(), 4u);
    r.t.Step(3);
    EXPECT_EQ(spawner->Pooler()->ActiveCount(), 4u);
}

TEST(SplashScreen, WithTheDefaultDelayLoadsTheFirstLevelThreeSecondsLater) {
    test::RunnerWorld r;
    r.W().Scenes().SetBuildList({"Splash", "Level1"});
    auto* splash = r.t.Make("Splash")->Add<SplashScreen>();
    splash->FirstLevel = "Level1";
    r.t.StepSeconds(2.9);
    EXPECT_FALSE(r.t.Log.HasContaining(LogLevel::Error, "Level1"));
    r.t.StepSeconds(0.3);
    // The test content has no scene files: the load of the named scene is what fails.
    EXPECT_TRUE(r.t.Log.HasContaining(LogLevel::Error, "Level1"));
    EXPECT_FALSE(r.t.Log.HasContaining(LogLevel::Error, "SplashScreen"));
}

} // namespace
} // namespace pw::game
