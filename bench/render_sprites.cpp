// Drawing 10,000 sprites of 4 textures a frame, headless: batched (one call per run of sprites
// that share a texture) beside the baseline of one draw call per sprite, in the same run.
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace pw;

constexpr int SpriteCount = 10000;
constexpr int TextureCount = 4;

struct Scene {
    std::unique_ptr<World> TheWorld;
    Renderer* Drawing = nullptr;
};

Scene& TheScene() {
    static Scene scene = [] {
        Scene s;
        WorldOptions options;
        options.FixedFrameTime = 1.0 / 60.0;
        options.ContentDir = "/nonexistent";
        s.TheWorld = std::make_unique<World>(options);
        World& w = *s.TheWorld;
        pw::Scene* main = w.Scenes().Create("Bench");
        s.Drawing = &w.Get<Renderer>();
        s.Drawing->OpenHeadless(640, 360);
        Object* cam = w.CreateObject("Camera", nullptr, main);
        cam->SetPosition({0, 0, -10});
        cam->Add<Camera>()->OrthographicSize = 5.0f;
        std::vector<std::shared_ptr<Sprite>> sprites;
        for (int t = 0; t < TextureCount; ++t) {
            auto texture = Texture::Create(32, 32);
            texture->Fill(
                Color(0.2f * static_cast<float>(t), 0.5f, 1.0f - 0.2f * static_cast<float>(t), 0.8f));
            texture->Apply();
            sprites.push_back(Sprite::Create(texture, Vec4(0.0f), {0.5f, 0.5f}, 200.0f));
        }
        for (int i = 0; i < SpriteCount; ++i) {
            Object* o = w.CreateObject("Sprite", nullptr, main);
            o->SetPosition(
                {static_cast<float>(i % 100) * 0.17f - 8.5f, static_cast<float>(i / 100) * 0.1f - 5.0f, 0});
            auto* r = o->Add<SpriteRenderer>();
            int t = i % TextureCount;
            r->SetSprite(sprites[static_cast<std::size_t>(t)]);
            // One order per texture keeps each texture's sprites together in drawing order.
            r->SortingOrder = t;
        }
        w.Frame();
        return s;
    }();
    return scene;
}

void DrawFrames(benchmark::State& state, bool batching) {
    Scene& s = TheScene();
    if (!s.Drawing->IsOpen()) {
        state.SkipWithError("no headless drawing context");
        return;
    }
    s.Drawing->Batching = batching;
    for (auto _ : state) {
        s.TheWorld->Frame();
    }
    state.counters["draw_calls"] = s.Drawing->DrawCalls();
    state.counters["sprites"] = s.Drawing->ItemsDrawn();
}

void BM_SpritesBatched(benchmark::State& state) {
    DrawFrames(state, true);
}
void BM_SpritesOneCallEach(benchmark::State& state) {
    DrawFrames(state, false);
}

BENCHMARK(BM_SpritesBatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesOneCallEach)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
