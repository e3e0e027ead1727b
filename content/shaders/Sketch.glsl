// The hand-drawn sketch look. The picture's brightness times the hatching picks a shade from the
// hatching ramp, so darker parts gather pencil strokes while paper stays clean; a smooth noise
// pushes the picture about by _DisplacementAmount of its own pixels, so outlines wobble. Noise
// and hatching lie in world space, _NoiseTexScale and _HatchTexScale repeats a unit (0 reads as
// 1), and jump to a new place _NoiseTimeMultiplier and _HatchTimeMultiplier times a second (0:
// they hold still), like the frames of a redrawn cartoon. Where _AtlasPosition is set (xMin,
// yMin, xMax, yMax of the sprite's rectangle in its atlas, v from the top), the red channel of
// _MaskTex over that rectangle says where the look applies. Unset textures read white, so with
// nothing set the picture draws as it is. Everything that is the same across a draw is worked
// out per vertex: the software rasteriser of headless runs pays for every fragment instruction.
#stage vertex
#vertex-inputs
uniform vec4 _Time;
uniform sampler2D _MainTex;
uniform float _DisplacementAmount;
uniform float _NoiseTexScale;
uniform float _HatchTexScale;
uniform int _NoiseTimeMultiplier;
uniform int _HatchTimeMultiplier;
out vec2 vUV;
out vec2 vRawUV;
out vec4 vColor;
out vec2 vNoiseUV;
out vec2 vHatchUV;
out vec2 vDisplacement;

// Where a redrawn layer sits now: a new random place every 1/multiplier seconds.
vec2 redraw(int multiplier) {
    float t = floor(_Time.y * float(multiplier));
    return fract(sin(vec2(t * 12.9898 + 1.7, t * 78.233 + 3.1)) * 43758.5453);
}

void main() {
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    vRawUV = aUV;
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    float noiseScale = _NoiseTexScale != 0.0 ? _NoiseTexScale : 1.0;
    float hatchScale = _HatchTexScale != 0.0 ? _HatchTexScale : 1.0;
    vNoiseUV = aPosition.xy * noiseScale + redraw(_NoiseTimeMultiplier);
    vHatchUV = aPosition.xy * hatchScale + redraw(_HatchTimeMultiplier);
    // Noise reads -0.5..0.5: twice the amount, in texture coordinates of one picture pixel.
    vDisplacement = 2.0 * _DisplacementAmount / vec2(textureSize(_MainTex, 0));
}

#stage fragment
#version 300 es
precision mediump float;
in vec2 vUV;
in vec2 vRawUV;
in vec4 vColor;
in vec2 vNoiseUV;
in vec2 vHatchUV;
in vec2 vDisplacement;
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform sampler2D _HatchTex;
uniform sampler2D _HatchRamp;
uniform sampler2D _MaskTex;
uniform vec4 _Color;
uniform vec4 _AtlasPosition;
out vec4 fragColor;

void main() {
    // fract: noise and hatching tile whatever their wrap mode.
    vec2 noise = texture(_NoiseTex, fract(vNoiseUV)).rg - 0.5;
    vec2 uv = vUV + noise * vDisplacement;
    vec4 base = texture(_MainTex, uv) * vColor * _Color;
    float mask = 1.0;
    if (_AtlasPosition.z > 0.0) {
        vec2 atlasSize = max(_AtlasPosition.zw - _AtlasPosition.xy, vec2(1e-5));
        mask = texture(_MaskTex, (uv - _AtlasPosition.xy) / atlasSize).r;
    }
    float light = dot(base.rgb, vec3(0.299, 0.587, 0.114));
    float hatch = texture(_HatchTex, fract(vHatchUV)).r;
    vec3 shade = texture(_HatchRamp, vec2(clamp(light * hatch, 0.0, 0.999), 0.5)).rgb;
    fragColor = vec4(mix(base.rgb, base.rgb * shade, mask), base.a);
}
