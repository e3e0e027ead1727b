// 65,536 float tweens updated once a frame through the tweening library, beside the baseline of
// a plain loop that eases and lerps the same 65,536 floats, in the same run: every iteration
// does one update of each, and the ratio of their times and the cost per tween are counters.
// Run with a linear ease and with OutQuad, for tweens that write their float straight (the
// goal) and for tweens that hand it to a setter function. The global allocator counts, so the
// allocations a tween update makes are a counter too.
#include "platform/core/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <time.h>

namespace {

std::atomic<long long> g_allocations{0};

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    auto a = static_cast<std::size_t>(align);
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using namespace pw;

constexpr int TweenCount = 65536;
constexpr float Duration = 2.0f;
constexpr float FrameTime = 1.0f / 60.0f;

// Seconds of this thread's own processor time: on a shared machine the two halves of an
// iteration are then compared by the work they did, not by who else ran in between.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// How a tween hands on its value.
enum class Writes { Straight, ThroughSetter };

struct Rig {
    std::unique_ptr<World> TheWorld;
    Tweens* TheTweens = nullptr;
    // Kept alive as the tweens' owner: a tween ends with its target.
    std::shared_ptr<std::vector<float>> Values;
};

Rig MakeRig(Ease ease, Writes writes) {
    Rig r;
    WorldOptions options;
    options.FixedFrameTime = FrameTime;
    options.ContentDir = "/nonexistent";
    r.TheWorld = std::make_unique<World>(options);
    r.TheTweens = &r.TheWorld->Get<Tweens>();
    r.Values = std::make_shared<std::vector<float>>(TweenCount, 0.0f);
    std::vector<float>* values = r.Values.get();
    for (int i = 0; i < TweenCount; ++i) {
        float* v = &(*values)[static_cast<std::size_t>(i)];
        auto end = static_cast<float>(i);
        Tween& tween = writes == Writes::Straight
                           ? r.TheTweens->FromTo<float>(TweenTarget(r.Values), v, 0.0f, end, Duration)
                           : r.TheTweens->FromTo<float>(
                                 TweenTarget(r.Values), [v](float x) { *v = x; }, 0.0f, end, Duration);
        tween.SetEase(ease).SetLoops(-1);
    }
    r.TheWorld->Frame();
    return r;
}

void TweensBesideLoop(benchmark::State& state, Ease ease, Writes writes) {
    Rig r = MakeRig(ease, writes);
    // The baseline: the same values, eased and lerped in a plain loop over the same time.
    std::vector<float> starts(TweenCount, 0.0f);
    std::vector<float> ends(TweenCount);
    std::vector<float> out(TweenCount);
    for (int i = 0; i < TweenCount; ++i) {
        ends[static_cast<std::size_t>(i)] = static_cast<float>(i);
    }
    float elapsed = 0.0f;
    double tweens = 0.0;
    double loop = 0.0;
    long long allocations = 0;
    for (auto _ : state) {
        long long before = g_allocations.load(std::memory_order_relaxed);
        double a = ThreadSeconds();
        r.TheTweens->OnTweens();
        double b = ThreadSeconds();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        elapsed += FrameTime;
        if (elapsed > Duration) {
            elapsed -= Duration;
        }
        float eased = Evaluate(ease, elapsed / Duration);
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = starts[i] + (ends[i] - starts[i]) * eased;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(r.Values->data());
        double c = ThreadSeconds();
        tweens += b - a;
        loop += c - b;
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["tween_ns"] = tweens / n / TweenCount * 1e9;
    state.counters["loop_ns"] = loop / n / TweenCount * 1e9;
    state.counters["ratio"] = loop > 0.0 ? tweens / loop : 0.0;
    state.counters["allocs_per_update"] = static_cast<double>(allocations) / n;
    state.counters["active"] = r.TheTweens->ActiveCount();
}

void BM_TweensLinear(benchmark::State& state) {
    TweensBesideLoop(state, Ease::Linear, Writes::Straight);
}
void BM_TweensOutQuad(benchmark::State& state) {
    TweensBesideLoop(state, Ease::OutQuad, Writes::Straight);
}
void BM_SetterTweensLinear(benchmark::State& state) {
    TweensBesideLoop(state, Ease::Linear, Writes::ThroughSetter);
}
void BM_SetterTweensOutQuad(benchmark::State& state) {
    TweensBesideLoop(state, Ease::OutQuad, Writes::ThroughSetter);
}

BENCHMARK(BM_TweensLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TweensOutQuad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetterTweensLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetterTweensOutQuad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
