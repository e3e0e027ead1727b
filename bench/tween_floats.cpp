// 65,536 float tweens updated once a frame through the tweening library, beside the baseline of
// a plain loop that eases and lerps the same 65,536 floats, in the same run: every iteration
// does one update of each, and the ratio of their times and the cost per tween are counters.
// Run once with a linear ease and once with OutQuad.
#include "platform/core/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace pw;

constexpr int TweenCount = 65536;
constexpr float Duration = 2.0f;
constexpr float FrameTime = 1.0f / 60.0f;

struct Rig {
    std::unique_ptr<World> TheWorld;
    Tweens* TheTweens = nullptr;
    // Kept alive as the tweens' owner: a tween ends with its target.
    std::shared_ptr<std::vector<float>> Values;
};

Rig MakeRig(Ease ease) {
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
        r.TheTweens
            ->FromTo<float>(
                TweenTarget(r.Values), [v](float x) { *v = x; }, 0.0f, static_cast<float>(i), Duration)
            .SetEase(ease)
            .SetLoops(-1);
    }
    r.TheWorld->Frame();
    return r;
}

void TweensBesideLoop(benchmark::State& state, Ease ease) {
    Rig r = MakeRig(ease);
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
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        r.TheTweens->OnTweens();
        auto b = std::chrono::steady_clock::now();
        elapsed += FrameTime;
        if (elapsed > Duration) {
            elapsed -= Duration;
        }
        float eased = Evaluate(ease, elapsed / Duration);
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = starts[i] + (ends[i] - starts[i]) * eased;
        }
        benchmark::DoNotOptimize(out.data());
        auto c = std::chrono::steady_clock::now();
        tweens += std::chrono::duration<double>(b - a).count();
        loop += std::chrono::duration<double>(c - b).count();
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["tween_ns"] = tweens / n / TweenCount * 1e9;
    state.counters["loop_ns"] = loop / n / TweenCount * 1e9;
    state.counters["ratio"] = loop > 0.0 ? tweens / loop : 0.0;
    state.counters["active"] = r.TheTweens->ActiveCount();
}

void BM_TweensLinear(benchmark::State& state) {
    TweensBesideLoop(state, Ease::Linear);
}
void BM_TweensOutQuad(benchmark::State& state) {
    TweensBesideLoop(state, Ease::OutQuad);
}

BENCHMARK(BM_TweensLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TweensOutQuad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
