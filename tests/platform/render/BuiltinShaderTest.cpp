#include "RenderFixture.h"

#include "platform/render/BuiltinShaders.h"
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

TEST_F(BuiltinShaders, EveryBuiltinCompiles) {
    for (const char* name : {"builtin/Default.glsl"}) {
        auto shader = w.TheWorld.Assets().Load<Shader>(name);
        ASSERT_TRUE(shader) << name;
        auto target = RenderTexture::Create(4, 4);
        renderer->Copy(Plain(Color::White()), target, Material::Create(shader));
    }
    EXPECT_EQ(0, w.Log.Count(LogLevel::Error));
    // Comes after the error count, so that whatever a missing shader logs cannot disturb it.
    EXPECT_EQ(nullptr, w.TheWorld.Assets().Load<Shader>("builtin/Nothing.glsl"));
}

// The default program folds _Color into the vertex tint; it must draw what the standard vertex
// stage with the plain fragment stage (texture times tint times _Color) draws.
TEST_F(BuiltinShaders, DefaultProgramDrawsAsTheStandardStagesDo) {
    struct Case {
        Color Picture, Tint, MaterialColor;
        bool Set; // false: the material leaves _Color at white
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, false},
        {{0.8f, 0.4f, 0.2f, 1}, {0.5f, 1, 0.25f, 1}, {1, 1, 1, 1}, false},
        {{0.8f, 0.4f, 0.2f, 1}, {0.5f, 1, 0.25f, 1}, {0.2f, 0.6f, 1, 1}, true},
        {{1, 1, 1, 0.6f}, {0.9f, 0.3f, 0.7f, 0.8f}, {0.5f, 1, 1, 0.5f}, true},
    };
    auto plain = Shader::FromSource(Shader::DefaultFragment(), "plain");
    ASSERT_NE(std::string(Shader::StandardVertex()), Shader::Default()->VertexSource());
    for (const Case& c : cases) {
        std::vector<Color> seen;
        for (const auto& shader : {Shader::Default(), plain}) {
            auto material = Material::Create(shader);
            if (c.Set) {
                material->SetColor("_Color", c.MaterialColor);
            }
            SpriteRenderer* s = AddSprite("S", c.Picture, {0, 0, 0}, 4.0f);
            s->SetColor(c.Tint);
            s->SetSharedMaterial(material);
            w.Step();
            seen.push_back(Pixel(50, 50));
            s->GetObject().SetActive(false);
        }
        Color expected(c.Picture.r * c.Tint.r * c.MaterialColor.r, c.Picture.g * c.Tint.g * c.MaterialColor.g,
                       c.Picture.b * c.Tint.b * c.MaterialColor.b,
                       c.Picture.a * c.Tint.a * c.MaterialColor.a);
        float a = expected.a;
        // Over the black clear: the colour scaled by its alpha.
        Color over(expected.r * a, expected.g * a, expected.b * a, a + (1 - a) * 1.0f);
        EXPECT_TRUE(Near(seen[0], seen[1], 1.0f / 255.0f))
            << seen[0].r << " " << seen[0].g << " " << seen[0].b << " / " << seen[1].r << " " << seen[1].g
            << " " << seen[1].b;
        EXPECT_TRUE(Near(seen[0], over))
            << seen[0].r << " " << seen[0].g << " " << seen[0].b << " " << seen[0].a;
    }
    EXPECT_EQ(0, w.Log.Count(LogLevel::Error));
}

// Every vertex stage written with "#vertex-inputs" opens with the one standard declaration of the
// vertex layout, so the standard stage, the default program and content shaders agree on it.
TEST(ShaderSource, VertexInputsLineStandsForTheStandardOpening) {
    auto shader = Shader::FromSource(
        "#stage vertex\n#vertex-inputs\nvoid main() {}\n#stage fragment\nvoid main() {}\n", "inputs");
    const std::string inputs = BuiltinVertexInputs();
    EXPECT_EQ(shader->VertexSource(), inputs + "void main() {}\n");
    EXPECT_EQ(std::string(Shader::StandardVertex()).rfind(inputs, 0), 0u);
    EXPECT_EQ(Shader::Default()->VertexSource().rfind(inputs, 0), 0u);
    EXPECT_NE(inputs.find("layout(location = 0) in vec3 aPosition;"), std::string::npos);
}
