// A 200-point brush stroke on a 1024 x 1024 drawing canvas: the canvas's own stroke (199 joined
// segments, each two disk stamps and a quad fill, then the copy of the changed rectangle into the
// texture) beside a plain loop that fills the same disks into a bare buffer. A third case also
// sends each segment's rectangle to the GPU by drawing a headless frame, as the game does once a
// frame.
#include "game/minigames/drawing/TextureDrawingAux.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace pw;
using namespace pw::game;

constexpr int Size = 1024;
constexpr int Points = 200;
constexpr int Radius = 8;

// A wavy stroke across the canvas, a few pixels between points as a fast drag gives.
std::vector<Vec2> StrokePoints() {
    std::vector<Vec2> points;
    for (int i = 0; i < Points; ++i) {
        float t = static_cast<float>(i) / (Points - 1);
        points.push_back({60.0f + t * 900.0f, 512.0f + 300.0f * std::sin(t * 9.0f)});
    }
    return points;
}

void CanvasStroke(benchmark::State& state) {
    TextureDrawingAux canvas(Size, Size, 1);
    canvas.SetRandomOffset(47.124f); // no wobble: the radius is Radius plus the 0..2 jitter
    const std::vector<Vec2> points = StrokePoints();
    const Color32 red{200, 40, 60, 255};
    Random::Seed(1);
    for (auto _ : state) {
        for (int i = 1; i < Points; ++i) {
            canvas.DrawPencil(points[static_cast<std::size_t>(i - 1)], points[static_cast<std::size_t>(i)],
                              Radius, red, false);
        }
        benchmark::DoNotOptimize(canvas.Texture()->Pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * (Points - 1));
}
BENCHMARK(CanvasStroke)->Unit(benchmark::kMicrosecond);

// The baseline: the same disks (two a segment, radius Radius + 1) written straight into a bare
// RGBA buffer.
void PlainDiskLoop(benchmark::State& state) {
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(Size) * Size, 0xffffffffu);
    const std::vector<Vec2> points = StrokePoints();
    const int R = Radius + 1;
    auto disk = [&](int cx, int cy) {
        for (int j = -R; j <= R; ++j) {
            int y = cy + j;
            if (y < 0 || y >= Size) {
                continue;
            }
            for (int i = -R; i <= R; ++i) {
                int x = cx + i;
                if (x >= 0 && x < Size && i * i + j * j <= R * R) {
                    buffer[static_cast<std::size_t>(y) * Size + static_cast<std::size_t>(x)] = 0xff3c28c8u;
                }
            }
        }
    };
    for (auto _ : state) {
        for (int i = 1; i < Points; ++i) {
            const Vec2& a = points[static_cast<std::size_t>(i - 1)];
            const Vec2& b = points[static_cast<std::size_t>(i)];
            disk(static_cast<int>(a.x), static_cast<int>(a.y));
            disk(static_cast<int>(b.x), static_cast<int>(b.y));
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * (Points - 1));
}
BENCHMARK(PlainDiskLoop)->Unit(benchmark::kMicrosecond);

// The canvas stroke with one headless frame per segment, so every changed rectangle reaches the
// GPU texture.
void CanvasStrokeWithGpuUpload(benchmark::State& state) {
    WorldOptions options;
    options.FixedFrameTime = 1.0 / 60.0;
    options.ContentDir = "/nonexistent";
    World world(options);
    pw::Scene* main = world.Scenes().Create("Bench");
    Renderer& renderer = world.Get<Renderer>();
    if (!renderer.GetDisplay().OpenHeadless(320, 320)) {
        state.SkipWithError("no headless drawing");
        return;
    }
    Object* cam = world.CreateObject("Camera", nullptr, main);
    cam->SetPosition({0, 0, -10});
    cam->Add<Camera>()->OrthographicSize = 5.0f;
    TextureDrawingAux canvas(Size, Size, 1);
    canvas.SetRandomOffset(47.124f);
    Object* picture = world.CreateObject("Canvas", nullptr, main);
    picture->Add<SpriteRenderer>()->SetSprite(
        Sprite::Create(canvas.Texture(), Vec4(0.0f), {0.5f, 0.5f}, 102.4f));
    world.Frame();
    const std::vector<Vec2> points = StrokePoints();
    const Color32 red{200, 40, 60, 255};
    for (auto _ : state) {
        for (int i = 1; i < Points; ++i) {
            canvas.DrawPencil(points[static_cast<std::size_t>(i - 1)], points[static_cast<std::size_t>(i)],
                              Radius, red, false);
            renderer.OnDraw();
        }
    }
    state.SetItemsProcessed(state.iterations() * (Points - 1));
}
BENCHMARK(CanvasStrokeWithGpuUpload)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
