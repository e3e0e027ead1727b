// Mixing speed as a real-time factor: seconds of 48 kHz stereo sound mixed per second of CPU.
// The baseline only adds the same 64 voices' samples, with no resampling, groups or filters.
#include "platform/sound/VoiceMixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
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

// The 440 Hz tone completes 440 whole cycles in the clip's one second, so a looping voice wraps
// without a jump. At an amplitude of 0.01, the baseline's 64 summed voices stay within 0.64.
std::shared_ptr<ClipData> TestClip() {
    auto clip = std::make_shared<ClipData>();
    clip->SampleRate = Rate;
    clip->Channels = 1;
    clip->Frames = Rate;
    clip->Samples.resize(Rate);
    for (int i = 0; i < Rate; ++i) {
        clip->Samples[static_cast<std::size_t>(i)] =
            0.01f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * i / Rate));
    }
    return clip;
}

// Expects each iteration to have mixed exactly MaxBlock frames. The rate flag divides the seconds
// of sound by the elapsed time: 2 s mixed in 0.01 s reports 200.
void ReportFactor(benchmark::State& state) {
    double seconds = static_cast<double>(state.iterations()) * MaxBlock / Rate;
    state.counters["realtime_factor"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

// 64 looping voices at pitches between 0.75 and 1.5, spread over 8 groups that each low-pass.
void BM_MixVoicesWithPitchAndLowPass(benchmark::State& state) {
    auto clip = TestClip();
    auto mixer = std::make_unique<VoiceMixer>(Rate);
    auto graph = std::make_unique<Graph>();
    graph->Buses.resize(GroupCount + 1);
    for (int g = 0; g <= GroupCount; ++g) {
        Bus& bus = graph->Buses[static_cast<std::size_t>(g)];
        // Bus 0 is the root and has no parent; buses 1 to 8 feed into it, with cutoffs from 1300
        // to 3400.
        bus.Parent = g == 0 ? -1 : 0;
        bus.Cutoff = g == 0 ? OpenCutoff : 1000.0f + 300.0f * static_cast<float>(g);
        bus.Buffer.assign(MaxBlock * 2, 0.0f);
    }
    Command add;
    add.Type = Command::Kind::AddGraph;
    // Only a raw pointer is posted, as with the clip below, so both locals must outlive the
    // rendering loop.
    add.NewGraph = graph.get();
    mixer->Post(add);
    for (int v = 0; v < VoiceCount; ++v) {
        Command channel;
        channel.Type = Command::Kind::Channel;
        channel.Channel = v;
        // Voice 0 gets 0.75 and voice 63 about 1.488; 1.5 itself is not reached.
        channel.Pitch = 0.75f + 0.75f * static_cast<float>(v) / VoiceCount;
        channel.Pan = static_cast<float>(v % 3) - 1.0f;
        channel.Loop = true;
        channel.GraphIndex = 0;
        // Skips the root, giving each of the eight groups eight voices.
        channel.BusIndex = 1 + v % GroupCount;
        mixer->Post(channel);
        Command play;
        play.Type = Command::Kind::Play;
        play.Voice = v;
        play.Generation = 1;
        play.Channel = v;
        play.Clip = clip.get();
        play.Main = true;
        mixer->Post(play);
    }
    std::vector<float> out(MaxBlock * 2);
    for (auto _ : state) {
        mixer->Render(out.data(), MaxBlock);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    ReportFactor(state);
}
BENCHMARK(BM_MixVoicesWithPitchAndLowPass);

void BM_SumVoicesBaseline(benchmark::State& state) {
    auto clip = TestClip();
    std::vector<std::int64_t> positions(VoiceCount);
    for (int v = 0; v < VoiceCount; ++v) {
        // Staggers the starts; the last is 63 * 101 = 6363, well inside the clip's 48000 frames.
        positions[static_cast<std::size_t>(v)] = v * 101;
    }
    std::vector<float> out(MaxBlock * 2);
    const float* data = clip->Samples.data();
    for (auto _ : state) {
        // Voices add into the block, so the previous iteration's sum must be cleared first.
        std::fill(out.begin(), out.end(), 0.0f);
        for (std::int64_t& pos : positions) {
            for (int i = 0; i < MaxBlock; ++i) {
                float s = data[pos];
                out[2 * static_cast<std::size_t>(i)] += s;
                out[2 * static_cast<std::size_t>(i) + 1] += s;
                // Wraps before the next read, and the position carries over into the next block.
                pos = pos + 1 == clip->Frames ? 0 : pos + 1;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    ReportFactor(state);
}
BENCHMARK(BM_SumVoicesBaseline);

} // namespace

BENCHMARK_MAIN();
