/*
 * Draws the splat and card shaders without any game component, to check the mask arithmetic and
 * the see-through effect by reading pixels back. The first test copies a mask through pooled
 * temporary textures as a rub does; the second lays a hand-made mask over a sprite.
 */
#include "platform/render/Material.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Shader.h"

// The splat and card shaders of the demo's content, drawn on their own.

using namespace pw;

namespace {
std::shared_ptr<Shader> ShaderAsset(const std::string& name) {
    return Shader::FromSource(test::ReadFile(test::ContentDir() + "/shaders/" + name), name);
}
} // namespace

using ScratchShaders = test::RenderFixture;

TEST_F(ScratchShaders, SplatShaderAddsARoundSplatToTheOldMask) {
    auto splat = Material::Create(ShaderAsset("Splat.glsl"));
    splat->SetVector("_Color", Vec4(1, 0, 0, 1));
    splat->SetFloat("_Size", 400.0f);
    splat->SetFloat("_Intensity", 1.0f);
    splat->SetFloat("_ScaleX", 1.0f);
    splat->SetFloat("_ScaleY", 1.0f);
    splat->SetVector("_Coordinate", Vec4(0.25f, 0.5f, 0, 0));
    auto mask = RenderTexture::Create(64, 64);
    auto temp = renderer->GetTemporary(64, 64);
    // A shader must not sample the texture it is drawing into, so the old mask is first copied to
    // temp and then drawn back with the splat added.
    renderer->Copy(mask, temp);
    renderer->Copy(temp, mask, splat);
    renderer->ReleaseTemporary(temp);
    splat->SetVector("_Coordinate", Vec4(0.75f, 0.5f, 0, 0));
    temp = renderer->GetTemporary(64, 64);
    renderer->Copy(mask, temp);
    renderer->Copy(temp, mask, splat);
    renderer->ReleaseTemporary(temp);
    // Each temporary was released before the next one of the same size was asked for, so the pool
    // had to make only one.
    EXPECT_EQ(1u, renderer->PoolSize());

    auto pixels = Texture::Create(64, 64, TextureFormat::RGB8);
    ASSERT_TRUE(renderer->GetDisplay().ReadPixels(mask, *pixels));
    // In a mask of 64 pixels, u = 0.25 is column 16 and u = 0.75 is column 48.
    EXPECT_GT(pixels->GetPixel(16, 32).r, 0.9f); // both splats are kept
    EXPECT_GT(pixels->GetPixel(48, 32).r, 0.9f);
    EXPECT_LT(pixels->GetPixel(32, 2).r, 0.05f);
    EXPECT_LT(pixels->GetPixel(16, 63).r, 0.05f);
}

TEST_F(ScratchShaders, CardIsSeeThroughWhereTheSplatMaskIsRed) {
    auto card = Material::Create(ShaderAsset("Card.glsl"));
    card->SetColor("_Color", Color(0, 1, 0, 1));
    auto mask = Texture::Create(2, 1);
    mask->SetPixel(0, 0, Color(0, 0, 0, 1)); // left half kept
    mask->SetPixel(1, 0, Color(1, 0, 0, 1)); // right half scratched away
    // Point filtering keeps the two texels apart; blending would smear the edge between kept and
    // scratched.
    mask->Filter = FilterMode::Point;
    mask->Apply();
    card->SetTexture("_SplatTex", mask);
    auto* r = AddSprite("Card", Color::White(), {0, 0, 0}, 4.0f);
    r->SetSharedMaterial(card);
    w.Step();
    EXPECT_TRUE(Near(Pixel(40, 50), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(Pixel(60, 50), Color::Black()));
}
