#pragma once

#include "platform/core/Asset.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pw {

// A GLSL ES 3.00 program as a content file (".glsl"). The file holds the fragment stage and,
// optionally, a vertex stage, each after a line "#stage vertex" or "#stage fragment"; a file
// without those lines is a fragment stage. A missing vertex stage takes the standard one, which
// passes vUV (texture coordinates), vColor (vertex tint), vWorld (world position, for world
// items) and vScreen (0..1 across the target) to the fragment stage. Uniforms that every program
// may declare: _MainTex (sampler2D), _Color (vec4, the material colour, white by default), _MainTex_ST (vec4:
// scale xy, offset zw), _Time (vec4: t/20, t, 2t, 3t), _ScreenSize (vec4: width, height, 1/width, 1/height).
// Every other uniform is a material property of the same name.
class Shader : public Asset {
    PW_TYPE(Shader)
public:
    static std::shared_ptr<Shader> FromSource(const std::string& text, const std::string& name);

    const std::string& Name() const { return _name; }
    const std::string& VertexSource() const { return _vertex; }
    const std::string& FragmentSource() const { return _fragment; }

    // The standard vertex stage and the plain textured-tinted fragment stage.
    static const char* StandardVertex();
    static const char* DefaultFragment();
    // The program that draws items without a material.
    static std::shared_ptr<Shader> Default();

    ~Shader() override;

    // GPU side, for the renderer: the linked program of a context generation (0: not yet).
    unsigned GpuProgram = 0;
    std::uint64_t GpuGeneration = 0;
    // Compiling failed in that generation; the error was logged once and the default is used.
    bool GpuFailed = false;

private:
    std::string _name;
    std::string _vertex;
    std::string _fragment;
};

} // namespace pw
