#version 300 es
// A scratch card's cover: the cover picture tinted by _Color where the splat mask (_SplatTex) is
// low, see-through (showing what lies under the card) where its red is high.
precision mediump float;
in vec2 vUV;
in vec2 vRawUV;
uniform sampler2D _MainTex;
uniform sampler2D _SplatTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    vec4 cover = texture(_MainTex, vUV) * _Color;
    float scratched = texture(_SplatTex, vRawUV).r;
    fragColor = vec4(cover.rgb, cover.a * (1.0 - scratched));
}
