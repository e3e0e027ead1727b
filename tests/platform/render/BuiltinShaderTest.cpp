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

TEST_F(BuiltinShaders, CardIsSeeThroughWhereTheSplatMaskIsRed) {
    auto card = Material::Create(w.TheWorld.Assets().Load<Shader>("builtin/Card.glsl"));
    card->SetColor("_Color", Color(0, 1, 0, 1));
    auto mask = Texture::Create(2, 1);
    mask->SetPixel(0, 0, Color(0, 0, 0, 1)); // left half kept
    mask->SetPixel(1, 0, Color(1, 0, 0, 1)); // right half scratched away
    mask->Filter = FilterMode::Point;
    mask->Apply();
    card->SetTexture("_SplatTex", mask);
    auto* r = AddSprite("Card", Color::White(), {0, 0, 0}, 4.0f);
    r->SetSharedMaterial(card);
    w.Step();
    EXPECT_TRUE(Near(Pixel(40, 50), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(Pixel(60, 50), Color::Black()));
}

TEST_F(BuiltinShaders, EveryBuiltinCompiles) {
    for (const char* name : {"builtin/Default.glsl", "builtin/Splat.glsl", "builtin/Card.glsl"}) {
        auto shader = w.TheWorld.Assets().Load<Shader>(name);
        ASSERT_TRUE(shader) << name;
        auto target = RenderTexture::Create(4, 4);
        renderer->Copy(Plain(Color::White()), target, Material::Create(shader));
    }
    EXPECT_EQ(0, w.Log.Count(LogLevel::Error));
    EXPECT_EQ(nullptr, w.TheWorld.Assets().Load<Shader>("builtin/Nothing.glsl"));
}
