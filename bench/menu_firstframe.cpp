// The main menu's first frames as a player meets them: the load of MainMenu, the frames until
// its music scene is in, and one more, drawn at 1280 x 720. The baseline is the menu with nothing
// made ahead (its sounds are made and its pictures drawn in those frames, as before the boot
// screen prepared them); beside it, the same frames after a ScenePreparation of both scenes has
// finished, as the boot screen leaves them. Each iteration is a fresh world without art or sound
// cache, so nothing carries over from the one before; making ready happens outside the timing.
#include "platform/core/ScenePreparation.h"
#include "platform/core/World.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/sound/GeneratedClip.h"
#include "platform/sound/SoundEngine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pw;

std::unique_ptr<World> MenuWorld() {
    WorldOptions options;
    options.FixedFrameTime = 1.0 / 60.0;
    options.ContentDir = PW_SOURCE_DIR "/content";
    auto world = std::make_unique<World>(options);
    world->LoadProject();
    world->Settings().SetString("Language", "English");
    world->Get<Renderer>().GetDisplay().OpenHeadless(1280, 720);
    world->Get<SoundEngine>().OpenNullDevice();
    return world;
}

// The menu's load and its frames until the music scene is in, and one more.
void PlayMenuFirstFrames(World& world) {
    world.Scenes().LoadNow("MainMenu", LoadMode::Single);
    for (int frame = 0; frame < 30 && world.Scenes().Find("Menu") == nullptr; ++frame) {
        world.Frame();
    }
    world.Frame();
}

void MenuFirstFrames(benchmark::State& state, bool prepared) {
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<World> world = MenuWorld();
        std::vector<std::unique_ptr<ScenePreparation>> preparations;
        if (prepared) {
            for (const char* scene : {"MainMenu", "Menu"}) {
                preparations.push_back(std::make_unique<ScenePreparation>(*world, scene));
                preparations.back()->Wait();
            }
        }
        int before = GeneratedClip::SynthesisedCount();
        state.ResumeTiming();
        PlayMenuFirstFrames(*world);
        state.PauseTiming();
        made += GeneratedClip::SynthesisedCount() - before;
        preparations.clear();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["sounds made in the frames"] =
        benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}

void BM_MenuFirstFramesNothingMadeAhead(benchmark::State& state) {
    MenuFirstFrames(state, false);
}

void BM_MenuFirstFramesAfterThePreparation(benchmark::State& state) {
    MenuFirstFrames(state, true);
}

} // namespace

BENCHMARK(BM_MenuFirstFramesNothingMadeAhead)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_MenuFirstFramesAfterThePreparation)->Unit(benchmark::kMillisecond)->Iterations(8);

BENCHMARK_MAIN();
