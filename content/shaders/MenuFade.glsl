// The main menu's scenery, lit like "Standard", fading in: _FadeOut goes from
// 1 (hidden: the surface shows _FadeColor, the sky behind it) to 0 (shown).
uniform vec4 _Color;
uniform vec4 _FadeColor;
uniform float _FadeOut;

#ifdef VERTEX
out vec3 v_Normal;
void main() {
  gl_Position = u_ViewProj * (a_Model * vec4(a_Position, 1.0));
  v_Normal = transpose(inverse(mat3(a_Model))) * a_Normal;
}
#endif

#ifdef FRAGMENT
in vec3 v_Normal;
out vec4 o_Color;
void main() {
  float diffuse = max(dot(normalize(v_Normal), -u_LightDir), 0.0);
  vec3 lit = _Color.rgb * (u_Ambient.rgb + u_LightColor.rgb * diffuse);
  o_Color = vec4(mix(lit, _FadeColor.rgb, clamp(_FadeOut, 0.0, 1.0)), _Color.a);
}
#endif
