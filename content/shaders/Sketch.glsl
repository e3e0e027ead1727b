#version 300 es
// The hand-drawn sketch look. The picture's brightness times the hatching picks a shade from the
// hatching ramp, so darker parts gather pencil strokes while paper stays clean; a smooth noise
// pushes the picture about by _DisplacementAmount screen pixels, so outlines wobble. Noise and
// hatching jump to a new place _NoiseTimeMultiplier and _HatchTimeMultiplier times a second
// (0: they hold still), like the frames of a redrawn cartoon. The mask's red channel, read over
// the sprite's rectangle _AtlasPosition (xMin, yMin, xMax, yMax of its atlas, v from the top),
// says where the look applies. Unset textures read white, so with nothing set the picture draws
// as it is. Noise and hatching tile (they are read with fract, whatever their wrap mode).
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

// Where a redrawn layer sits now: a new random place every 1/multiplier seconds.
vec2 redraw(int multiplier) {
    float t = floor(_Time.y * float(multiplier));
    return fract(sin(vec2(t * 12.9898 + 1.7, t * 78.233 + 3.1)) * 43758.5453);
}

void main() {
    float noiseScale = _NoiseTexScale != 0.0 ? _NoiseTexScale : 1.0;
    float hatchScale = _HatchTexScale != 0.0 ? _HatchTexScale : 1.0;
    vec2 noise = texture(_NoiseTex, fract(vWorld.xy * noiseScale + redraw(_NoiseTimeMultiplier))).rg - 0.5;
    // Texture coordinates per screen pixel, so the wobble is the same size on every sprite.
    vec2 perPixel = fwidth(vUV);
    vec2 uv = vUV + noise * 2.0 * _DisplacementAmount * perPixel;
    vec4 base = texture(_MainTex, uv) * vColor * _Color;
    vec2 atlasSize = max(_AtlasPosition.zw - _AtlasPosition.xy, vec2(1e-5));
    vec2 maskUV = (_AtlasPosition.z > 0.0) ? (uv - _AtlasPosition.xy) / atlasSize : vRawUV;
    float mask = texture(_MaskTex, maskUV).r;
    float light = dot(base.rgb, vec3(0.299, 0.587, 0.114));
    float hatch = texture(_HatchTex, fract(vWorld.xy * hatchScale + redraw(_HatchTimeMultiplier))).r;
    vec3 shade = texture(_HatchRamp, vec2(clamp(light * hatch, 0.0, 0.999), 0.5)).rgb;
    fragColor = vec4(mix(base.rgb, base.rgb * shade, mask), base.a);
}
