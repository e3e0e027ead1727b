#include "platform/render/BuiltinShaders.h"

namespace pw {

namespace {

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

// Paints a soft red splat into a mask: the source image is the old mask, and the result is the
// old mask plus the splat around _Coordinate (0..1 across the card). _ScaleX and _ScaleY stretch
// the distance so that the splat stays round on a card that is not square; _Size is the splat's
// diameter in 1/1024ths of the card's height.
const char* const kSplat = R"(#version 300 es
precision highp float;
in vec2 vUV;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Coordinate;
uniform float _Size;
uniform float _Intensity;
uniform float _ScaleX;
uniform float _ScaleY;
out vec4 fragColor;
void main() {
    vec4 old = texture(_MainTex, vUV);
    vec2 d = (vUV - _Coordinate.xy) * vec2(_ScaleX, _ScaleY) * 1024.0;
    float radius = max(_Size * 0.5, 1e-3);
    float fall = clamp(1.0 - length(d) / radius, 0.0, 1.0);
    float amount = smoothstep(0.0, 1.0, fall) * _Intensity;
    fragColor = clamp(old + _Color * amount, 0.0, 1.0);
}
)";

// The scratch card: the cover picture, see-through where the splat mask is red.
const char* const kCard = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec2 vRawUV;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform sampler2D _SplatTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    vec4 cover = texture(_MainTex, vUV) * vColor * _Color;
    float scratched = texture(_SplatTex, vRawUV).r;
    fragColor = vec4(cover.rgb, cover.a * (1.0 - scratched));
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
    if (path == "builtin/Splat.glsl") {
        return kSplat;
    }
    if (path == "builtin/Card.glsl") {
        return kCard;
    }
    return nullptr;
}

} // namespace pw
