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

// Hand-drawn look: the picture's brightness picks a colour from the hatching ramp, hatching and
// paper noise drift with time (in steps, so the lines "boil" like redrawn frames), and the noise
// pushes the lookup about by the displacement amount. The mask (its red channel, sampled at the
// sprite's place in its atlas) says where the effect applies.
const char* const kSketch = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec2 vRawUV;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform sampler2D _HatchTex;
uniform sampler2D _HatchRamp;
uniform sampler2D _MaskTex;
uniform vec4 _Color;
uniform float _DisplacementAmount;
uniform float _NoiseTexScale;
uniform float _HatchTexScale;
uniform int _NoiseTimeMultiplier;
uniform int _HatchTimeMultiplier;
uniform vec4 _AtlasPosition;
uniform vec4 _Time;
out vec4 fragColor;
vec2 stepOffset(int multiplier) {
    float t = floor(_Time.y * float(multiplier));
    return vec2(fract(sin(t * 12.9898) * 43758.5453), fract(sin(t * 78.233) * 12543.123));
}
void main() {
    float noiseScale = _NoiseTexScale != 0.0 ? _NoiseTexScale : 1.0;
    float hatchScale = _HatchTexScale != 0.0 ? _HatchTexScale : 1.0;
    vec2 noiseUV = vWorld.xy * noiseScale + stepOffset(_NoiseTimeMultiplier);
    vec2 noise = texture(_NoiseTex, noiseUV).rg - 0.5;
    vec2 uv = vUV + noise * _DisplacementAmount;
    vec4 base = texture(_MainTex, uv) * vColor * _Color;
    vec2 atlasSize = max(_AtlasPosition.zw - _AtlasPosition.xy, vec2(1e-5));
    vec2 maskUV = (_AtlasPosition.z > 0.0) ? (uv - _AtlasPosition.xy) / atlasSize : vRawUV;
    float mask = texture(_MaskTex, maskUV).r;
    float light = dot(base.rgb, vec3(0.299, 0.587, 0.114));
    vec2 hatchUV = vWorld.xy * hatchScale + stepOffset(_HatchTimeMultiplier);
    float hatch = texture(_HatchTex, hatchUV).r;
    vec3 ramp = texture(_HatchRamp, vec2(clamp(light * hatch, 0.0, 0.999), 0.5)).rgb;
    vec3 sketched = base.rgb * ramp;
    fragColor = vec4(mix(base.rgb, sketched, mask), base.a);
}
)";

// A camera image pass: the image with a soft paper-coloured border of _BorderWidth (0..0.5 of
// the smaller side) in _BorderColor.
const char* const kPanelBorder = R"(#version 300 es
precision mediump float;
in vec2 vUV;
uniform sampler2D _MainTex;
uniform vec4 _BorderColor;
uniform float _BorderWidth;
out vec4 fragColor;
void main() {
    vec4 image = texture(_MainTex, vUV);
    vec2 edge = min(vUV, 1.0 - vUV);
    float d = min(edge.x, edge.y);
    float border = 1.0 - smoothstep(_BorderWidth * 0.6, _BorderWidth, d);
    fragColor = vec4(mix(image.rgb, _BorderColor.rgb, border * _BorderColor.a), 1.0);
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
    if (path == "builtin/Sketch.glsl") {
        return kSketch;
    }
    if (path == "builtin/PanelBorder.glsl") {
        return kPanelBorder;
    }
    return nullptr;
}

} // namespace pw
