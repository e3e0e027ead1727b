// One frame of a runner level with 2,000 pooled moving objects (each moved, tested against the
// recycle box) and two endless layers (with box colliders for their size), beside a plain loop that moves the
// same number of positions and tests them against the same box. The ratio of the two is the level's cost; the
// "allocs" counter is the number of heap allocations per frame once the level is warmed up.
#include "game/minigames/runner/LevelManager.h"
#include "game/minigames/runner/MovingObject.h"
#include "game/minigames/runner/OutOfBoundsRecycle.h"
#include "game/minigames/runner/Parallax.h"
#include "game/minigames/runner/Spawner.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/toolkit/ObjectPooler.h"
#include "platform/toolkit/PoolableObject.h"
#include "platform/toolkit/RunManager.h"
#include "platform/toolkit/SimpleObjectPooler.h"

#include "bench/support/CountedAllocations.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int Objects = 2000;

void RunnerLevelFrame(benchmark::State& state) {
    pw::WorldOptions options;
    options.FixedFrameTime = 1.0 / 60.0;
    pw::World world(options);
    world.Scenes().Create("Level");
    world.CreateObject("Run")->Add<pw::toolkit::RunManager>();
    pw::Object* levelObject = world.CreateObject("Level");
    levelObject->SetActive(false);
    auto* level = levelObject->Add<pw::game::LevelManager>();
    level->RecycleBounds = {pw::Vec3(0.0f), pw::Vec3(1.0e6f)}; // nothing leaves during the run
    level->MaximumSpeed = 0.01f;
    level->IntroFadeDuration = 0.0f;
    levelObject->SetActive(true);

    auto templ = std::make_shared<pw::Template>();
    templ->Data = pw::Value::parse(R"({"name": "Mover", "components": [{"type": "PoolableObject"},
        {"type": "MovingObject", "Speed": 10}, {"type": "OutOfBoundsRecycle"}]})");
    world.Assets().Add("Mover.json", templ);
    pw::Object* spawnerObject = world.CreateObject("Spawner");
    auto* pooler = spawnerObject->Add<pw::toolkit::SimpleObjectPooler>();
    pooler->GameObjectToPool = pw::AssetRef<pw::Template>(world.Assets().Load<pw::Template>("Mover.json"));
    pooler->PoolSize = Objects;
    auto* spawner = spawnerObject->Add<pw::game::Spawner>();
    for (int i = 0; i < 2; ++i) {
        pw::Object* layer = world.CreateObject("Layer");
        layer->Add<pw::BoxCollider2D>()->Size = {20.0f, 2.0f};
        layer->Add<pw::game::Parallax>()->ParallaxSpeed = 5.0f + 5.0f * static_cast<float>(i);
    }
    world.RunFrames(2);
    for (int i = 0; i < Objects; ++i) {
        spawner->Spawn(pw::Vec3(static_cast<float>(i % 100), static_cast<float>(i / 100), 0.0f));
    }
    world.RunFrames(30);
    long long before = pw::bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(pw::bench::Allocations() - before) /
                                                  static_cast<double>(frames > 0 ? frames : 1));
    state.counters["objects"] = static_cast<double>(pooler->ActiveCount());
}
BENCHMARK(RunnerLevelFrame)->Unit(benchmark::kMicrosecond);

// The same world without the level: what the frame itself costs and allocates.
void EmptyWorldFrame(benchmark::State& state) {
    pw::WorldOptions options;
    options.FixedFrameTime = 1.0 / 60.0;
    pw::World world(options);
    world.Scenes().Create("Level");
    world.CreateObject("Empty");
    world.RunFrames(30);
    long long before = pw::bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(pw::bench::Allocations() - before) /
                                                  static_cast<double>(frames > 0 ? frames : 1));
}
BENCHMARK(EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

void PlainLoop(benchmark::State& state) {
    std::vector<pw::Vec3> positions(Objects + 4);
    for (int i = 0; i < Objects; ++i) {
        positions[static_cast<std::size_t>(i)] =
            pw::Vec3(static_cast<float>(i % 100), static_cast<float>(i / 100), 0.0f);
    }
    const pw::Vec3 boxMin(-1.0e6f), boxMax(1.0e6f);
    const float speed = 0.01f;
    const float dt = 1.0f / 60.0f;
    int recycled = 0;
    for (auto _ : state) {
        for (pw::Vec3& p : positions) {
            p += pw::Vec3(-1.0f, 0.0f, 0.0f) * (10.0f / 10.0f) * speed * dt;
            bool outside = p.x < boxMin.x || p.x > boxMax.x || p.y < boxMin.y || p.y > boxMax.y;
            recycled += outside ? 1 : 0;
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(recycled);
}
BENCHMARK(PlainLoop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
