// The sketch material on 2,000 small sprites, each with its own inputs from a
// SketchShaderModifier (four groups of equal values), beside the baseline of the same sprites
// drawn with the plain sprite shader, in the same run: every iteration draws one frame of each
// and the ratio of their times is a counter. The sprites are 8 x 8 pixels on screen, so the
// frame time is what the engine does per sprite rather than the rasteriser's pixel work.
#include "game/effects/SketchShaderModifier.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace pw;

constexpr int SpriteCount = 2000;
constexpr int Groups = 4;

struct Scene {
    std::unique_ptr<World> TheWorld;
    Renderer* Drawing = nullptr;
    std::shared_ptr<Material> Sketch;
    std::vector<SpriteRenderer*> Sprites;

    void UseSketch(bool sketch) {
        for (SpriteRenderer* r : Sprites) {
            r->SetSharedMaterial(sketch ? Sketch : nullptr);
        }
    }
};

Scene& TheScene() {
    static Scene scene = [] {
        Scene s;
        WorldOptions options;
        options.FixedFrameTime = 1.0 / 60.0;
        options.ContentDir = PW_SOURCE_DIR "/content";
        s.TheWorld = std::make_unique<World>(options);
        World& w = *s.TheWorld;
        pw::Scene* main = w.Scenes().Create("Bench");
        s.Drawing = &w.Get<Renderer>();
        s.Drawing->GetDisplay().OpenHeadless(640, 360);
        s.Sketch = w.Assets().Load<Material>("materials/Sketch.json");
        Object* cam = w.CreateObject("Camera", nullptr, main);
        cam->SetPosition({0, 0, -10});
        cam->Add<Camera>()->OrthographicSize = 5.0f;
        auto texture = Texture::Create(8, 8);
        texture->Fill(Color(0.4f, 0.5f, 0.8f, 1.0f));
        texture->Apply();
        // 36 pixels a unit on this frame: 8 pixels are 0.22 units.
        auto sprite = Sprite::Create(texture, Vec4(0.0f), {0.5f, 0.5f}, 8.0f / 0.22f);
        auto noise = w.Assets().Load<Texture>("art/sketch_noise.png");
        for (int i = 0; i < SpriteCount; ++i) {
            Object* o = w.CreateObject("Sprite", nullptr, main);
            o->SetPosition(
                {static_cast<float>(i % 50) * 0.34f - 8.5f, static_cast<float>(i / 50) * 0.24f - 4.8f, 0});
            auto* r = o->Add<SpriteRenderer>();
            r->SetSprite(sprite);
            int group = i % Groups;
            // One order per group keeps each group's sprites together in drawing order.
            r->SortingOrder = group;
            auto* inputs = o->Add<game::SketchShaderModifier>();
            inputs->NoiseTexture = noise;
            inputs->HatchScale = 1.0f + static_cast<float>(group);
            inputs->NoiseTimeMultiplier = 4;
            s.Sprites.push_back(r);
        }
        s.UseSketch(true);
        w.Frame();
        return s;
    }();
    return scene;
}

double TimedFrame(World& w) {
    auto start = std::chrono::steady_clock::now();
    w.Frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SketchBesidePlainSprites(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.Drawing->GetDisplay().IsOpen() || !s.Sketch) {
        state.SkipWithError("no headless drawing context or no sketch material");
        return;
    }
    double plain = 0.0;
    double sketch = 0.0;
    int sketchCalls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.UseSketch(false);
        state.ResumeTiming();
        plain += TimedFrame(*s.TheWorld);
        state.PauseTiming();
        s.UseSketch(true);
        state.ResumeTiming();
        sketch += TimedFrame(*s.TheWorld);
        sketchCalls = s.Drawing->DrawCalls();
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plain / n * 1e3;
    state.counters["sketch_ms"] = sketch / n * 1e3;
    state.counters["ratio"] = plain > 0.0 ? sketch / plain : 0.0;
    state.counters["sketch_draw_calls"] = sketchCalls;
}

BENCHMARK(BM_SketchBesidePlainSprites)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
