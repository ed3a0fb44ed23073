// A conveyor belt: stripes along the texture's u, scrolling by _Speed
// texture widths per second, lit like "Standard".
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform vec4 _StripeColor;
uniform float _Speed;

#ifdef VERTEX
out vec2 v_UV;
out vec3 v_Normal;
void main() {
  gl_Position = u_ViewProj * (a_Model * vec4(a_Position, 1.0));
  v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw + vec2(_Speed * u_Time, 0.0);
  v_Normal = transpose(inverse(mat3(a_Model))) * a_Normal;
}
#endif

#ifdef FRAGMENT
in vec2 v_UV;
in vec3 v_Normal;
out vec4 o_Color;
void main() {
  float stripe = step(0.5, fract(v_UV.x));
  vec4 c = texture(_MainTex, v_UV) * mix(_Color, _StripeColor, stripe);
  float diffuse = max(dot(normalize(v_Normal), -u_LightDir), 0.0);
  o_Color = vec4(c.rgb * (u_Ambient.rgb + u_LightColor.rgb * diffuse), c.a);
}
#endif
