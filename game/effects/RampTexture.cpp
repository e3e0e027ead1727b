/*
 * Helpers for components that feed ramps to shaders: one samples a colour function into a one-row
 * texture, the other tells whether a material knows a property. The property check asks the
 * material first and searches the shader's source text only when that fails.
 */
#include "game/effects/RampTexture.h"

#include <cctype>

namespace pw::game {

namespace {

bool IsNameChar(char c) {
    // The cast is needed because std::isalnum is undefined for negative values other than EOF,
    // which a plain char can hold.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The name as a whole word after "uniform" on one line of the source.
bool DeclaresUniform(const std::string& source, const std::string& name) {
    std::size_t at = 0;
    while ((at = source.find(name, at)) != std::string::npos) {
        std::size_t end = at + name.size();
        // Rejects a hit inside a longer name: _HatchTex is found in _HatchTexScale, but the S
        // after it is a name character.
        bool whole =
            (at == 0 || !IsNameChar(source[at - 1])) && (end >= source.size() || !IsNameChar(source[end]));
        std::size_t lineStart = source.rfind('\n', at);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        // When the word is absent, find returns npos, the largest size_t, so the comparison fails
        // as it should.
        if (whole && source.find("uniform", lineStart) < at) {
            return true;
        }
        at = end;
    }
    return false;
}

} // namespace

std::shared_ptr<Texture> MakeRampTexture(int width, WrapMode wrap, FilterMode filter, int anisoLevel,
                                         const std::function<Color(float)>& colourAt, bool dropCpuCopy) {
    std::shared_ptr<Texture> ramp = Texture::Create(width, 1, TextureFormat::RGBA8);
    if (!ramp) {
        return nullptr;
    }
    ramp->Wrap = wrap;
    ramp->Filter = filter;
    ramp->AnisoLevel = anisoLevel;
    ramp->Linear = true;
    for (int i = 0; i < width; ++i) {
        // With a width of 32, pixel 8 samples at 0.25 and pixel 31 at 0.96875.
        ramp->SetPixel(i, 0, colourAt(static_cast<float>(i) / static_cast<float>(width)));
    }
    ramp->Apply(dropCpuCopy);
    return ramp;
}

bool MaterialHasProperty(const Material& material, const std::string& name) {
    if (material.HasProperty(name)) {
        return true;
    }
    std::shared_ptr<Shader> shader = material.GetShader();
    return shader &&
           (DeclaresUniform(shader->FragmentSource(), name) || DeclaresUniform(shader->VertexSource(), name));
}

} // namespace pw::game
