// Mixing speed as a real-time factor: seconds of 48 kHz stereo sound mixed per second of CPU.
// The baseline only adds the same 64 voices' samples, with no resampling, groups or filters.
// BM_MixBesideSum runs both in every iteration and reports how many times slower the mixer is.
#include "platform/sound/VoiceMixer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using namespace pw::sound;

// The test clip and the mixer share this rate, and the clip holds Rate frames, so it lasts exactly
// one second.
constexpr int Rate = 48000;
constexpr int VoiceCount = 64;
constexpr int GroupCount = 8;

std::shared_ptr<ClipData> TestClip() {
    auto clip = std::make_shared<ClipData>();
    clip->SampleRate = Rate;
    clip->Channels = 1;
    clip->Frames = Rate;
    clip->Samples.resize(Rate);
    for (int i = 0; i < Rate; ++i) {
        clip->Samples[static_cast<std::size_t>(i)] = ClipData::FromFloat(
            0.01f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * i / Rate)));
    }
    return clip;
}

// Expects each iteration to have mixed exactly MaxBlock frames. The rate flag divides the seconds
// of sound by the elapsed time: 2 s mixed in 0.01 s reports 200.
void ReportFactor(benchmark::State& state) {
    double seconds = static_cast<double>(state.iterations()) * MaxBlock / Rate;
    state.counters["realtime_factor"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

// Seconds of CPU this thread has used, so that time the machine spent elsewhere does not count;
// the wall clock where no such clock exists.
double ThreadSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
#else
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
#endif
}

// 64 looping voices at pitches between 0.75 and 1.5, spread over 8 groups that each low-pass.
struct PitchedMix {
    std::shared_ptr<ClipData> Clip = TestClip();
    std::unique_ptr<VoiceMixer> Mixer = std::make_unique<VoiceMixer>(Rate);
    std::unique_ptr<Graph> Groups = std::make_unique<Graph>();

    PitchedMix() {
        Groups->Buses.resize(GroupCount + 1);
        for (int g = 0; g <= GroupCount; ++g) {
            Bus& bus = Groups->Buses[static_cast<std::size_t>(g)];
            bus.Parent = g == 0 ? -1 : 0;
            bus.Cutoff = g == 0 ? OpenCutoff : 1000.0f + 300.0f * static_cast<float>(g);
            bus.Buffer.assign(MaxBlock * 2, 0.0f);
        }
        Command add;
        add.Type = Command::Kind::AddGraph;
        add.NewGraph = Groups.get();
        Mixer->Post(add);
        for (int v = 0; v < VoiceCount; ++v) {
            Command channel;
            channel.Type = Command::Kind::Channel;
            channel.Channel = v;
            channel.Pitch = 0.75f + 0.75f * static_cast<float>(v) / VoiceCount;
            channel.Pan = static_cast<float>(v % 3) - 1.0f;
            channel.Loop = true;
            channel.GraphIndex = 0;
            channel.BusIndex = 1 + v % GroupCount;
            Mixer->Post(channel);
            Command play;
            play.Type = Command::Kind::Play;
            play.Voice = v;
            play.Generation = 1;
            play.Channel = v;
            play.Clip = Clip.get();
            play.Main = true;
            Mixer->Post(play);
        }
    }
};

// The same 64 voices read at their own offsets with no pitch, summed into one stereo block.
struct PlainSum {
    std::shared_ptr<ClipData> Clip = TestClip();
    std::vector<std::int64_t> Positions;

    PlainSum() {
        Positions.resize(VoiceCount);
        for (int v = 0; v < VoiceCount; ++v) {
            Positions[static_cast<std::size_t>(v)] = v * 101;
        }
    }
    void Run(std::vector<float>& out) {
        const std::int16_t* data = Clip->Samples.data();
        std::fill(out.begin(), out.end(), 0.0f);
        for (std::int64_t& pos : Positions) {
            for (int i = 0; i < MaxBlock; ++i) {
                float s = static_cast<float>(data[pos]) * ClipData::Unit;
                out[2 * static_cast<std::size_t>(i)] += s;
                out[2 * static_cast<std::size_t>(i) + 1] += s;
                pos = pos + 1 == Clip->Frames ? 0 : pos + 1;
            }
        }
    }
};

void BM_MixVoicesWithPitchAndLowPass(benchmark::State& state) {
    PitchedMix mix;
    std::vector<float> out(MaxBlock * 2);
    for (auto _ : state) {
        mix.Mixer->Render(out.data(), MaxBlock);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    ReportFactor(state);
}
BENCHMARK(BM_MixVoicesWithPitchAndLowPass);

void BM_SumVoicesBaseline(benchmark::State& state) {
    PlainSum sum;
    std::vector<float> out(MaxBlock * 2);
    for (auto _ : state) {
        sum.Run(out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    ReportFactor(state);
}
BENCHMARK(BM_SumVoicesBaseline);

// One block of the mixer and one of the plain sum in each iteration, each timed by the thread's
// CPU time. Counters: real-time factors of both and ratio, the mixer's time over the sum's.
void BM_MixBesideSum(benchmark::State& state) {
    PitchedMix mix;
    PlainSum sum;
    std::vector<float> mixed(MaxBlock * 2);
    std::vector<float> summed(MaxBlock * 2);
    double mixTime = 0.0;
    double sumTime = 0.0;
    for (auto _ : state) {
        double a = ThreadSeconds();
        mix.Mixer->Render(mixed.data(), MaxBlock);
        benchmark::DoNotOptimize(mixed.data());
        benchmark::ClobberMemory();
        double b = ThreadSeconds();
        sum.Run(summed);
        benchmark::DoNotOptimize(summed.data());
        benchmark::ClobberMemory();
        double c = ThreadSeconds();
        mixTime += b - a;
        sumTime += c - b;
    }
    double seconds = static_cast<double>(state.iterations()) * MaxBlock / Rate;
    state.counters["mix_realtime"] = mixTime > 0.0 ? seconds / mixTime : 0.0;
    state.counters["sum_realtime"] = sumTime > 0.0 ? seconds / sumTime : 0.0;
    state.counters["ratio"] = sumTime > 0.0 ? mixTime / sumTime : 0.0;
}
BENCHMARK(BM_MixBesideSum);

} // namespace

BENCHMARK_MAIN();
