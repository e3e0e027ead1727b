/*
 * Checks textures used as drawing targets: copies into them with and without a material, lending
 * them from a pool, and a material run over a finished camera picture. Most tests draw or copy,
 * then read pixels back, with (0, 0) the top-left corner. The rest ask for something the renderer
 * turns down and look for the exact message in the world's log. Inverting supplies the material
 * for the copy test and the camera test.
 */
#include "RenderFixture.h"

#include "platform/render/Material.h"
#include "platform/render/Shader.h"

using namespace pw;

using RenderTextures = test::RenderFixture;

namespace {
const Color kRed(1, 0, 0, 1);

// The shader mixes each colour with its opposite by _Amount: at 1, red (1, 0, 0) becomes cyan (0,
// 1, 1), and at 0 it passes through. Alpha is written as 1 whatever the source holds. Callers set
// _Amount themselves.
std::shared_ptr<Material> Inverting() {
    return Material::Create(Shader::FromSource(R"(#version 300 es
precision mediump float;
in vec2 vUV;
uniform sampler2D _MainTex;
uniform float _Amount;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUV);
    fragColor = vec4(mix(c.rgb, 1.0 - c.rgb, _Amount), 1.0);
}
)",
                                               "Invert"));
}
} // namespace

TEST_F(RenderTextures, CopiesThroughAMaterialIntoAnother) {
    auto source = Texture::Create(8, 8);
    source->Fill(kRed);
    source->SetPixel(0, 0, Color(0, 0, 0, 1)); // top-left corner marks the orientation
    source->Filter = FilterMode::Point;
    source->Apply();
    auto target = RenderTexture::Create(8, 8);
    auto invert = Inverting();
    invert->SetFloat("_Amount", 1.0f);
    renderer->Copy(source, target, invert);
    auto image = renderer->GetDisplay().ReadPixels(target);
    ASSERT_TRUE(image);
    EXPECT_TRUE(Near(image->GetPixel(4, 4), Color(0, 1, 1, 1)));
    // The black mark inverts to white. A copy flipped top to bottom would put it at (0, 7) and
    // leave cyan here.
    EXPECT_TRUE(Near(image->GetPixel(0, 0), Color(1, 1, 1, 1)));
    EXPECT_TRUE(Near(image->GetPixel(7, 7), Color(0, 1, 1, 1)));

    // A plain copy back keeps the orientation too.
    auto again = RenderTexture::Create(8, 8);
    renderer->Copy(target, again);
    auto copy = renderer->GetDisplay().ReadPixels(again);
    EXPECT_TRUE(Near(copy->GetPixel(0, 0), Color(1, 1, 1, 1)));
    EXPECT_TRUE(Near(copy->GetPixel(1, 0), Color(0, 1, 1, 1)));
}

TEST_F(RenderTextures, LendsPooledTexturesOutOnceAtATime) {
    auto a = renderer->GetTemporary(16, 16);
    auto b = renderer->GetTemporary(16, 16);
    EXPECT_NE(a, b);
    renderer->ReleaseTemporary(a);
    // Once released, a texture of the asked size is handed out again instead of a new one being
    // made.
    EXPECT_EQ(a, renderer->GetTemporary(16, 16));
    EXPECT_NE(a, renderer->GetTemporary(32, 16));
    // Textures still on loan count too: a, b and the 32 x 16 one.
    EXPECT_EQ(3u, renderer->PoolSize());
}

TEST_F(RenderTextures, CameraImagePassRunsAfterTheCameraDrew) {
    AddSprite("Red", kRed, {-2, 0, 0}, 2.0f);
    auto invert = Inverting();
    invert->SetFloat("_Amount", 1.0f);
    camera->ImagePass = AssetRef<Material>(invert);
    w.Step();
    // The sprite covers pixels 20 to 40 across, so 30 is its middle. The black background turning
    // white at 80 shows that the pass works on the whole picture, not just on what was drawn.
    EXPECT_TRUE(Near(Pixel(30, 50), Color(0, 1, 1, 1)));
    EXPECT_TRUE(Near(Pixel(80, 50), Color(1, 1, 1, 1)));
}

TEST_F(RenderTextures, ReadingIntoATextureOfAnotherSizeFailsWithAMessage) {
    auto rt = RenderTexture::Create(8, 8);
    auto small = Texture::Create(4, 4);
    EXPECT_FALSE(renderer->GetDisplay().ReadPixels(rt, *small));
    EXPECT_TRUE(
        w.Log.Has(LogLevel::Error, "Renderer: ReadPixels into a texture of another size (4x4 for 8x8)"));
}

TEST_F(RenderTextures, CopyOntoItselfIsRefused) {
    auto rt = RenderTexture::Create(8, 8);
    renderer->Copy(rt, rt);
    EXPECT_TRUE(
        w.Log.Has(LogLevel::Error,
                  "Renderer: Copy cannot read and write the same texture; copy through a temporary one"));
}

TEST_F(RenderTextures, ShaderThatDoesNotCompileIsReportedAndDrawsWithTheDefault) {
    auto broken = Material::Create(Shader::FromSource("#version 300 es\nthis is not glsl\n", "Broken"));
    auto* r = AddSprite("Red", kRed, {0, 0, 0}, 2.0f);
    r->SetSharedMaterial(broken);
    w.Step(2);
    // Two frames, one error: the failed compile is not reported again on each draw.
    EXPECT_EQ(1, w.Log.Count(LogLevel::Error));
    EXPECT_TRUE(w.Log.HasContaining(LogLevel::Error, "Shader Broken: the fragment stage does not compile"));
    EXPECT_TRUE(Near(Pixel(50, 50), kRed));
}
