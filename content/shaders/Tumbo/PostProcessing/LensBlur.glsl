// Blur bands at the top and bottom of the picture. In a band, t runs from 0
// at its inner edge to 1 at the screen's edge; the gradient's red channel at
// t, times _strength, sets the blur radius (up to 12 pixels).
uniform sampler2D _MainTex;
uniform sampler2D _GradientTex;
uniform float _strength;
uniform float _sizeTop;
uniform float _sizeBottom;

#ifdef VERTEX
out vec2 v_UV;
void main() {
  gl_Position = vec4(a_Position.xy, 0.0, 1.0);
  v_UV = a_UV;
}
#endif

#ifdef FRAGMENT
in vec2 v_UV;
out vec4 o_Color;

float Band(float y) {
  float top = _sizeTop > 0.0 ? clamp((y - (1.0 - _sizeTop)) / _sizeTop, 0.0, 1.0) : 0.0;
  float bottom = _sizeBottom > 0.0 ? clamp((_sizeBottom - y) / _sizeBottom, 0.0, 1.0) : 0.0;
  return max(top, bottom);
}

void main() {
  float t = Band(v_UV.y);
  float radius = t > 0.0 ? texture(_GradientTex, vec2(t, 0.5)).r * _strength * 12.0 : 0.0;
  if (radius < 0.5) {
    o_Color = vec4(texture(_MainTex, v_UV).rgb, 1.0);
    return;
  }
  vec2 step = radius * u_ScreenSize.zw;
  vec4 sum = vec4(0.0);
  float weight = 0.0;
  for (int x = -2; x <= 2; ++x) {
    for (int y = -2; y <= 2; ++y) {
      vec2 o = vec2(float(x), float(y)) / 2.0;
      float w = 1.0 - 0.5 * length(o) / 1.4143;
      sum += texture(_MainTex, v_UV + o * step) * w;
      weight += w;
    }
  }
  o_Color = vec4((sum / weight).rgb, 1.0);
}
#endif
