#include "RenderFixture.h"

#include "platform/render/Material.h"
#include "platform/render/Shader.h"

using namespace pw;

namespace {

std::shared_ptr<Texture> Plain(const Color& c, int w = 4, int h = 1) {
    auto t = Texture::Create(w, h);
    t->Fill(c);
    t->Apply();
    return t;
}

} // namespace

using BuiltinShaders = test::RenderFixture;

TEST_F(BuiltinShaders, SketchTakesItsColourFromTheRampWhereTheMaskAllows) {
    auto sketch = Material::Create(w.TheWorld.Assets().Load<Shader>("builtin/Sketch.glsl"));
    auto* plain = AddSprite("Untouched", Color::White(), {-3, 0, 0}, 2.0f);
    auto* ramped = AddSprite("Ramped", Color::White(), {0, 0, 0}, 2.0f);
    auto* masked = AddSprite("MaskedOff", Color::White(), {3, 0, 0}, 2.0f);
    for (auto* r : {plain, ramped, masked}) {
        r->SetSharedMaterial(sketch);
    }
    MaterialProperties ramp;
    ramp.SetTexture("_HatchRamp", Plain(Color(1, 0, 0, 1)));
    ramped->SetPropertyBlock(ramp);
    MaterialProperties off = ramp;
    off.SetTexture("_MaskTex", Plain(Color(0, 0, 0, 1)));
    off.SetVector("_AtlasPosition", Vec4(0, 0, 1, 1));
    masked->SetPropertyBlock(off);
    w.Step();
    EXPECT_TRUE(Near(Pixel(20, 50), Color::White()));
    EXPECT_TRUE(Near(Pixel(50, 50), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(Pixel(80, 50), Color::White()));
    EXPECT_EQ(0, w.Log.Count(LogLevel::Error));
}

TEST_F(BuiltinShaders, EveryBuiltinCompiles) {
    for (const char* name : {"builtin/Default.glsl", "builtin/Sketch.glsl", "builtin/PanelBorder.glsl"}) {
        auto shader = w.TheWorld.Assets().Load<Shader>(name);
        ASSERT_TRUE(shader) << name;
        auto target = RenderTexture::Create(4, 4);
        renderer->Copy(Plain(Color::White()), target, Material::Create(shader));
    }
    EXPECT_EQ(0, w.Log.Count(LogLevel::Error));
    EXPECT_EQ(nullptr, w.TheWorld.Assets().Load<Shader>("builtin/Nothing.glsl"));
}
