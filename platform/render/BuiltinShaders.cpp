#include "platform/render/BuiltinShaders.h"

namespace pw {

namespace {

// What every vertex stage starts with: the vertex layout the renderer fills and the camera's and
// the main texture's transforms. A program's vertex stage says "#vertex-inputs" to begin with it.
const char* const kVertexInputs = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 _MainTex_ST;
)";

const std::string kVertex = std::string(kVertexInputs) + R"(out vec2 vUV;
out vec2 vRawUV;
out vec4 vColor;
out vec3 vWorld;
out vec2 vScreen;
void main() {
    vec4 p = uViewProj * vec4(aPosition, 1.0);
    gl_Position = p;
    vRawUV = aUV;
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    vWorld = aPosition;
    vScreen = p.xy / p.w * 0.5 + 0.5;
}
)";

const char* const kDefault = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUV) * vColor * _Color;
}
)";

// The program of items without a material: the standard vertex stage that also folds the
// material colour into the vertex tint (a constant scale of the tint, so it interpolates to the
// same values), and a fragment stage of one texture read and one multiply, which software
// rasterisers shade faster than a read and two multiplies.
const char* const kDefaultProgram = R"(#stage vertex
#vertex-inputs
uniform vec4 _Color;
out vec2 vUV;
out vec4 vTint;
void main() {
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    vTint = aColor * _Color;
}
#stage fragment
#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vTint;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUV) * vTint;
}
)";

} // namespace

const char* BuiltinDefaultProgram() {
    return kDefaultProgram;
}

const char* BuiltinStandardVertex() {
    return kVertex.c_str();
}

const char* BuiltinVertexInputs() {
    return kVertexInputs;
}
const char* BuiltinDefaultFragment() {
    return kDefault;
}

const char* BuiltinShaderSource(const std::string& path) {
    if (path == "builtin/Default.glsl") {
        return kDefaultProgram;
    }
    return nullptr;
}

} // namespace pw
