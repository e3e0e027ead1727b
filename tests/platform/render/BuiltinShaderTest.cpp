/*
 * Loads the built-in shader and draws with it once, so that a shader that does not compile shows
 * up as an error in the log.
 */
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
