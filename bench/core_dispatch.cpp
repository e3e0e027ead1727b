// The frame's dispatch alone: a world of 10,000 components whose type overrides no per-frame
// hook beside one of 10,000 whose type overrides every one (each hook adds one to a counter),
// both frames in every iteration, timed by thread CPU time. "ratio" is the idle frame over the
// busy one: components with nothing to do should cost (next to) nothing.
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace pw {
namespace {

constexpr int Components = 10000;

long long g_calls = 0;

class Idle : public Component {
    PW_TYPE(Idle)
public:
    int Value = 0;
};
PW_COMPONENT(Idle, Component)

class Busy : public Component {
    PW_TYPE(Busy)
public:
    void OnPhysicsStep() override { ++g_calls; }
    void OnFrame() override { ++g_calls; }
    void OnLateFrame() override { ++g_calls; }
};
PW_COMPONENT(Busy, Component)

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

template <class C> void Fill(World& world) {
    world.Scenes().Create("Dispatch");
    for (int i = 0; i < Components; ++i) {
        world.CreateObject("O" + std::to_string(i))->Add<C>();
    }
    world.RunFrames(3); // every component started
}

WorldOptions Options() {
    WorldOptions options;
    options.FixedFrameTime = 1.0 / 60.0;
    return options;
}

void BM_IdleComponentsBesideBusyOnes(benchmark::State& state) {
    World busy(Options());
    Fill<Busy>(busy);
    World idle(Options());
    Fill<Idle>(idle);
    double idleSeconds = 0.0;
    double busySeconds = 0.0;
    g_calls = 0;
    for (auto _ : state) {
        double t0 = ThreadSeconds();
        idle.Frame();
        double t1 = ThreadSeconds();
        busy.Frame();
        double t2 = ThreadSeconds();
        idleSeconds += t1 - t0;
        busySeconds += t2 - t1;
    }
    double frames = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["idle_us"] = idleSeconds / frames * 1e6;
    state.counters["busy_us"] = busySeconds / frames * 1e6;
    state.counters["ratio"] = busySeconds > 0.0 ? idleSeconds / busySeconds : 0.0;
    state.counters["calls_per_frame"] = static_cast<double>(g_calls) / frames;
    benchmark::DoNotOptimize(g_calls);
}
BENCHMARK(BM_IdleComponentsBesideBusyOnes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pw

BENCHMARK_MAIN();
