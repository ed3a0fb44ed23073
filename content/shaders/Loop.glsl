// A loop track that shows the pastry travelling around it. The y offset of
// the texture property _Displacement (0 to 1) is the pastry's progress: a
// spot of _SpotColor, _SpotSize radians wide, at that fraction of a turn
// about the mesh's Z axis, starting at the bottom (-Y) and turning towards
// +X. The rest is _Color, lit like "Standard".
uniform vec4 _Color;
uniform vec4 _SpotColor;
uniform vec4 _Displacement_ST;
uniform float _SpotSize;

#ifdef VERTEX
out vec3 v_Local;
out vec3 v_Normal;
void main() {
  gl_Position = u_ViewProj * (a_Model * vec4(a_Position, 1.0));
  v_Local = a_Position;
  v_Normal = transpose(inverse(mat3(a_Model))) * a_Normal;
}
#endif

#ifdef FRAGMENT
in vec3 v_Local;
in vec3 v_Normal;
out vec4 o_Color;
const float TAU = 6.28318531;
void main() {
  float progress = _Displacement_ST.w;
  float angle = atan(v_Local.x, -v_Local.y);
  float apart = abs(mod(angle - progress * TAU + TAU * 0.5, TAU) - TAU * 0.5);
  float spot = 1.0 - smoothstep(_SpotSize * 0.4, _SpotSize * 0.5, apart);
  float diffuse = max(dot(normalize(v_Normal), -u_LightDir), 0.0);
  vec3 lit = _Color.rgb * (u_Ambient.rgb + u_LightColor.rgb * diffuse);
  o_Color = vec4(mix(lit, _SpotColor.rgb, spot), 1.0);
}
#endif
