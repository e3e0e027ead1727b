// The scratch card's splat per rub event on the GPU (a copy of the 2048 x 512 mask into a pooled
// temporary texture and one pass of the splat shader back into the mask) beside a plain clear of
// the same render texture (a camera that draws nothing into it) and a plain pass that fills it.
// Each case reads the mask back once per 16 passes so that the GPU work is finished inside the
// measured time.
#include "platform/core/Asset.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace pw;

constexpr int Passes = 16;

struct Bench {
    std::unique_ptr<World> TheWorld;
    Renderer* Drawing = nullptr;
    std::shared_ptr<RenderTexture> Mask;
    std::shared_ptr<Texture> Readback;
    std::shared_ptr<Material> Splat;
    std::shared_ptr<Texture> White;
    Camera* Clearing = nullptr;
};

Bench& TheBench() {
    static Bench b = [] {
        Bench s;
        WorldOptions options;
        options.FixedFrameTime = 1.0 / 60.0;
        options.ContentDir = std::string(PW_SOURCE_DIR) + "/content";
        s.TheWorld = std::make_unique<World>(options);
        s.Drawing = &s.TheWorld->Get<Renderer>();
        s.Drawing->GetDisplay().OpenHeadless(64, 64);
        s.Mask = RenderTexture::Create(2048, 512);
        s.Readback = Texture::Create(2048, 512);
        s.Splat = Material::Create(s.TheWorld->Assets().Load<Shader>("shaders/Splat.glsl"));
        s.Splat->SetVector("_Color", Vec4(1, 0, 0, 1));
        s.Splat->SetFloat("_Size", 40.0f);
        s.Splat->SetFloat("_Intensity", 0.3f);
        s.Splat->SetFloat("_ScaleX", 4.0f);
        s.Splat->SetFloat("_ScaleY", 1.0f);
        s.White = Texture::Create(1, 1);
        s.White->Fill(Color::White());
        s.White->Apply();
        pw::Scene* scene = s.TheWorld->Scenes().Create("Bench");
        Object* camera = s.TheWorld->CreateObject("Clear", nullptr, scene);
        s.Clearing = camera->Add<Camera>();
        s.Clearing->CullingMask = 0;
        s.Clearing->TargetTexture = s.Mask;
        s.Clearing->SetEnabled(false); // drawn on request only
        return s;
    }();
    return b;
}

void SplatPerRub(benchmark::State& state) {
    Bench& b = TheBench();
    float u = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < Passes; ++i) {
            u = u > 1.0f ? 0.0f : u + 0.013f;
            b.Splat->SetVector("_Coordinate", Vec4(u, 0.5f, 0, 0));
            auto temporary = b.Drawing->GetTemporary(b.Mask->Width(), b.Mask->Height());
            b.Drawing->Copy(b.Mask, temporary);
            b.Drawing->Copy(temporary, b.Mask, b.Splat);
            b.Drawing->ReleaseTemporary(temporary);
        }
        b.Drawing->GetDisplay().ReadPixels(b.Mask, *b.Readback);
    }
    state.SetItemsProcessed(state.iterations() * Passes);
}
BENCHMARK(SplatPerRub)->Unit(benchmark::kMillisecond);

void PlainTargetClear(benchmark::State& state) {
    Bench& b = TheBench();
    for (auto _ : state) {
        for (int i = 0; i < Passes; ++i) {
            b.Drawing->RenderCamera(*b.Clearing);
        }
        b.Drawing->GetDisplay().ReadPixels(b.Mask, *b.Readback);
    }
    state.SetItemsProcessed(state.iterations() * Passes);
}
BENCHMARK(PlainTargetClear)->Unit(benchmark::kMillisecond);

void PlainTargetFill(benchmark::State& state) {
    Bench& b = TheBench();
    for (auto _ : state) {
        for (int i = 0; i < Passes; ++i) {
            b.Drawing->Copy(b.White, b.Mask);
        }
        b.Drawing->GetDisplay().ReadPixels(b.Mask, *b.Readback);
    }
    state.SetItemsProcessed(state.iterations() * Passes);
}
BENCHMARK(PlainTargetFill)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
