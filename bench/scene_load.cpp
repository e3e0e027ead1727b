// Loading a scene of 2,000 objects (each with a sprite renderer and a box collider, a third of
// them children of another) beside the baseline of only parsing its JSON text, in the same run:
// every iteration parses the file once and loads (and unloads) the scene once, and the ratio of
// their times is a counter. A second benchmark measures the start of a world to its first frame,
// and a soak loads and unloads the scene 1,000 times and reports how much the peak memory grew.
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>

namespace {

using namespace pw;

constexpr int ObjectCount = 2000;

// Removes the content folder when the benchmark program ends.
struct RemovedAtExit {
    std::filesystem::path Path;
    ~RemovedAtExit() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

// A content folder with the big scene and a small picture-free sprite asset.
std::string ContentFolder() {
    static const RemovedAtExit folder{[] {
        std::filesystem::path d = std::filesystem::temp_directory_path() /
                                  ("pw_bench_sceneload_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(d / "scenes");
        Value objects = Value::array();
        for (int i = 0; i < ObjectCount; ++i) {
            Value o = {{"name", "Prop" + std::to_string(i)},
                       {"position", {i % 50, i / 50, 0}},
                       {"components",
                        {{{"type", "SpriteRenderer"}, {"SortingOrder", i % 7}, {"Color", "#ffcc88"}},
                         {{"type", "BoxCollider2D"}, {"Size", {1, 1}}}}}};
            if (i % 3 == 2) {
                objects.back()["children"] = Value::array({o});
            } else {
                objects.push_back(o);
            }
        }
        std::ofstream(d / "scenes" / "Big.json") << Value{{"objects", objects}}.dump(1);
        std::ofstream(d / "project.json") << R"({"buildList": ["Big"]})";
        return d;
    }()};
    return folder.Path.string();
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_SceneLoadBesideItsParse(benchmark::State& state) {
    WorldOptions options;
    options.FixedFrameTime = 1.0 / 60.0;
    options.ContentDir = ContentFolder();
    World world(options);
    world.LoadProject();
    const std::string file = options.ContentDir + "/scenes/Big.json";
    double parse = 0.0;
    double load = 0.0;
    std::size_t objects = 0;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        Value data = Value::parse(ReadAll(file));
        benchmark::DoNotOptimize(data);
        auto b = std::chrono::steady_clock::now();
        Scene* scene = world.Scenes().LoadNow("Big", LoadMode::Additive);
        auto c = std::chrono::steady_clock::now();
        objects = world.AllObjects(true).size();
        state.PauseTiming();
        world.Scenes().Unload(scene);
        world.Frame(); // the unloaded objects go at the end of a frame
        state.ResumeTiming();
        parse += std::chrono::duration<double>(b - a).count();
        load += std::chrono::duration<double>(c - b).count();
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["parse_ms"] = parse / n * 1e3;
    state.counters["load_ms"] = load / n * 1e3;
    state.counters["ratio"] = parse > 0.0 ? load / parse : 0.0;
    state.counters["objects"] = static_cast<double>(objects);
}

// A world made, its project read, the scene loaded and one frame run.
void BM_StartToFirstFrame(benchmark::State& state) {
    WorldOptions options;
    options.FixedFrameTime = 1.0 / 60.0;
    options.ContentDir = ContentFolder();
    for (auto _ : state) {
        World world(options);
        world.LoadProject();
        world.Scenes().Load("Big");
        world.Frame();
        benchmark::DoNotOptimize(world.GetTime().FrameCount);
    }
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// 1,000 loads and unloads of the scene; the peak after the first 20 is the baseline.
void BM_LoadUnloadSoak(benchmark::State& state) {
    WorldOptions options;
    options.FixedFrameTime = 1.0 / 60.0;
    options.ContentDir = ContentFolder();
    World world(options);
    world.LoadProject();
    long warm = 0;
    int round = 0;
    for (auto _ : state) {
        Scene* scene = world.Scenes().LoadNow("Big", LoadMode::Additive);
        world.Scenes().Unload(scene);
        world.Frame();
        if (++round == 20) {
            warm = PeakKilobytes();
        }
    }
    long peak = PeakKilobytes();
    state.counters["peak_mb"] = static_cast<double>(peak) / 1024.0;
    state.counters["growth_pct"] =
        warm > 0 ? 100.0 * static_cast<double>(peak - warm) / static_cast<double>(warm) : 0.0;
}

BENCHMARK(BM_SceneLoadBesideItsParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadUnloadSoak)->Iterations(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
