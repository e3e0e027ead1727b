// Parsing an input script of 100,000 lines (taps, drags, keys and screenshots, as the demo's
// scripts mix them) beside a plain loop over the same text that only finds each line and reads
// its time. Counters: the bytes the parsed script holds per action (its action list and its
// names), which bounds the memory a long script takes.
#include "platform/input/InputScript.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace pw;

constexpr int Lines = 100000;

std::string ScriptText() {
    std::string text;
    for (int i = 0; i < Lines; ++i) {
        const std::string time = std::to_string(i * 0.01);
        switch (i % 4) {
        case 0:
            text += time + " tap " + std::to_string(i % 1280) + " " + std::to_string(i % 720) + "\n";
            break;
        case 1:
            text += time + " drag 100 300 500 300 0.4\n";
            break;
        case 2:
            text += time + " key Left Shift   # held for a click\n";
            break;
        default:
            text += time + " screenshot shot_" + std::to_string(i % 50) + "\n";
        }
    }
    return text;
}

void ParseScript(benchmark::State& state) {
    const std::string text = ScriptText();
    std::size_t held = 0;
    std::size_t actions = 0;
    for (auto _ : state) {
        std::vector<ScriptAction> out;
        std::vector<std::string> names;
        InputScript::Parse(text, "bench.txt", out, names);
        held = out.capacity() * sizeof(ScriptAction);
        for (const std::string& name : names) {
            held += sizeof(std::string) + (name.size() > 15 ? name.capacity() : 0);
        }
        actions = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * Lines);
    state.counters["bytes_per_action"] = static_cast<double>(held) / static_cast<double>(actions);
    state.counters["actions"] = static_cast<double>(actions);
}
BENCHMARK(ParseScript)->Unit(benchmark::kMillisecond);

// The baseline: each line found and its time read, nothing kept.
void PlainLineLoop(benchmark::State& state) {
    const std::string text = ScriptText();
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) {
                end = text.size();
            }
            sum += std::strtod(text.c_str() + at, nullptr);
            at = end + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(PlainLineLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
