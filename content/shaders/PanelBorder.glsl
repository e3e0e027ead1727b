#version 300 es
// A camera image pass: the image with a soft paper-coloured border of _BorderWidth (0..0.5 of
// the smaller side) in _BorderColor.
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
