// One frame of a runner level with pooled moving objects (each moved, tested against the recycle
// box) and two endless layers (with box colliders for their size), beside a plain loop that moves
// the same number of positions and tests them against the same box, both in every iteration and
// timed by thread CPU time. The ratio of the two is the level's cost ("ratio"), "ns_per_mover" the
// frame's time over its movers, and "allocs" the heap allocations per frame once the level is
// warmed up. Run at 2,000 and 20,000 movers: the cost a mover should stay the same.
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
#include <ctime>
#include <memory>
#include <vector>

namespace {

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The plain loop's state: the movers' positions and what the frame knows of the level.
struct PlainMovers {
    explicit PlainMovers(int count) : Positions(static_cast<std::size_t>(count)) {
        for (int i = 0; i < count; ++i) {
            Positions[static_cast<std::size_t>(i)] =
                pw::Vec3(static_cast<float>(i % 100), static_cast<float>(i / 100), 0.0f);
        }
    }
    void Move() {
        const pw::Vec3 boxMin(-1.0e6f), boxMax(1.0e6f);
        const float speed = 0.01f;
        const float dt = 1.0f / 60.0f;
        for (pw::Vec3& p : Positions) {
            p += pw::Vec3(-1.0f, 0.0f, 0.0f) * (10.0f / 10.0f) * speed * dt;
            bool outside = p.x < boxMin.x || p.x > boxMax.x || p.y < boxMin.y || p.y > boxMax.y;
            Recycled += outside ? 1 : 0;
        }
        benchmark::DoNotOptimize(Positions.data());
        benchmark::ClobberMemory();
    }
    std::vector<pw::Vec3> Positions;
    int Recycled = 0;
};

// The runner level: a run manager, the level, a pool of movers (under the pool's container)
// spawned all at once, and two endless layers.
struct RunnerLevel {
    explicit RunnerLevel(int movers) : TheWorld(Options()) {
        TheWorld.Scenes().Create("Level");
        TheWorld.CreateObject("Run")->Add<pw::toolkit::RunManager>();
        pw::Object* levelObject = TheWorld.CreateObject("Level");
        levelObject->SetActive(false);
        auto* level = levelObject->Add<pw::game::LevelManager>();
        level->RecycleBounds = {pw::Vec3(0.0f), pw::Vec3(1.0e6f)}; // nothing leaves during the run
        level->MaximumSpeed = 0.01f;
        level->IntroFadeDuration = 0.0f;
        levelObject->SetActive(true);

        auto templ = std::make_shared<pw::Template>();
        templ->Data = pw::Value::parse(R"({"name": "Mover", "components": [{"type": "PoolableObject"},
            {"type": "MovingObject", "Speed": 10}, {"type": "OutOfBoundsRecycle"}]})");
        TheWorld.Assets().Add("Mover.json", templ);
        pw::Object* spawnerObject = TheWorld.CreateObject("Spawner");
        Pooler = spawnerObject->Add<pw::toolkit::SimpleObjectPooler>();
        Pooler->GameObjectToPool =
            pw::AssetRef<pw::Template>(TheWorld.Assets().Load<pw::Template>("Mover.json"));
        Pooler->PoolSize = movers;
        auto* spawner = spawnerObject->Add<pw::game::Spawner>();
        for (int i = 0; i < 2; ++i) {
            pw::Object* layer = TheWorld.CreateObject("Layer");
            layer->Add<pw::BoxCollider2D>()->Size = {20.0f, 2.0f};
            layer->Add<pw::game::Parallax>()->ParallaxSpeed = 5.0f + 5.0f * static_cast<float>(i);
        }
        TheWorld.RunFrames(2);
        for (int i = 0; i < movers; ++i) {
            spawner->Spawn(pw::Vec3(static_cast<float>(i % 100), static_cast<float>(i / 100), 0.0f));
        }
        TheWorld.RunFrames(30);
    }
    static pw::WorldOptions Options() {
        pw::WorldOptions options;
        options.FixedFrameTime = 1.0 / 60.0;
        return options;
    }
    pw::World TheWorld;
    pw::toolkit::SimpleObjectPooler* Pooler = nullptr;
};

void BM_RunnerLevelBesidePlainLoop(benchmark::State& state) {
    const int movers = static_cast<int>(state.range(0));
    RunnerLevel level(movers);
    PlainMovers plain(movers);
    long long allocations = 0;
    double frameSeconds = 0.0;
    double loopSeconds = 0.0;
    for (auto _ : state) {
        double t0 = ThreadSeconds();
        long long a0 = pw::bench::Allocations();
        level.TheWorld.Frame();
        allocations += pw::bench::Allocations() - a0;
        double t1 = ThreadSeconds();
        plain.Move();
        double t2 = ThreadSeconds();
        frameSeconds += t1 - t0;
        loopSeconds += t2 - t1;
    }
    double frames = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["frame_us"] = frameSeconds / frames * 1e6;
    state.counters["loop_us"] = loopSeconds / frames * 1e6;
    state.counters["ratio"] = loopSeconds > 0.0 ? frameSeconds / loopSeconds : 0.0;
    state.counters["ns_per_mover"] = frameSeconds / frames / movers * 1e9;
    state.counters["allocs"] = static_cast<double>(allocations) / frames;
    state.counters["movers"] = static_cast<double>(level.Pooler->ActiveCount());
    benchmark::DoNotOptimize(plain.Recycled);
}
BENCHMARK(BM_RunnerLevelBesidePlainLoop)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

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

} // namespace

BENCHMARK_MAIN();
