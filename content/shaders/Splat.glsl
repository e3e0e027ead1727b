#version 300 es
// Paints a soft red splat into a scratch card's mask. The source image is the old mask; the
// result is the old mask plus the splat around _Coordinate (0..1 across the card, from its
// lower-left corner). _ScaleX and _ScaleY stretch the distance so that the splat stays round on a
// card that is not square; _Size is the splat's diameter in 1/1024ths of the card's height and
// _Intensity how much red one pass adds at its centre.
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
    // Texture rows run from the top; the coordinate is measured from the bottom.
    vec2 here = vec2(vUV.x, 1.0 - vUV.y);
    vec2 d = (here - _Coordinate.xy) * vec2(_ScaleX, _ScaleY) * 1024.0;
    float radius = max(_Size * 0.5, 1e-3);
    float fall = clamp(1.0 - length(d) / radius, 0.0, 1.0);
    float amount = smoothstep(0.0, 1.0, fall) * _Intensity;
    fragColor = clamp(old + _Color * amount, 0.0, 1.0);
}
