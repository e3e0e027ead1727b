/*
 * Holds GLSL ES 3.00 sources as string constants and hands them out by path or by function. The
 * vertex stage feeds the fragment stage through matching out and in names, so the two must be
 * changed together.
 */
#include "platform/render/BuiltinShaders.h"

namespace pw {

namespace {

// Positions arrive already in world space. _MainTex_ST is scale in xy and offset in zw: with (2,
// 2, 0.5, 0), u 0.25 becomes 1.0.
const char* const kVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 _MainTex_ST;
out vec2 vUV;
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

} // namespace

const char* BuiltinStandardVertex() {
    return kVertex;
}
const char* BuiltinDefaultFragment() {
    return kDefault;
}

const char* BuiltinShaderSource(const std::string& path) {
    if (path == "builtin/Default.glsl") {
        return kDefault;
    }
    // Null tells the caller that no built-in has this path.
    return nullptr;
}

} // namespace pw
