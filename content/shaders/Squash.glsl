// A bouncing object squashed against the ground plane y = 0 and stretched in
// the air. _Squash (positive: compressed, negative: stretched) and _Radius
// (the object's height above its lowest point: its collision radius) come
// from SquashAndStretch. The top (centre + _Radius) stays; the height
// shrinks by the fraction _Squash / 2, so the lowest point rises by
// _Squash x _Radius and a ball pressed _Squash into the ground rests on it;
// the width grows to keep the volume. Textured by _MainTex, tinted by
// _Color and lit like "Standard".
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _Squash;
uniform float _Radius;

#ifdef VERTEX
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
  vec3 centre = a_Model[3].xyz;
  vec3 world = (a_Model * vec4(a_Position, 1.0)).xyz;
  float height = clamp(1.0 - 0.5 * _Squash, 0.05, 4.0);
  float width = inversesqrt(height);
  float top = centre.y + _Radius;
  vec3 squashed = vec3(centre.x + (world.x - centre.x) * width, top + (world.y - top) * height,
                       centre.z + (world.z - centre.z) * width);
  gl_Position = u_ViewProj * vec4(squashed, 1.0);
  vec3 n = transpose(inverse(mat3(a_Model))) * a_Normal;
  v_Normal = vec3(n.x / width, n.y / height, n.z / width);
  v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  v_Color = a_Color * a_InstanceColor;
}
#endif

#ifdef FRAGMENT
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
void main() {
  vec4 c = texture(_MainTex, v_UV) * _Color * v_Color;
  vec3 n = length(v_Normal) > 0.0 ? normalize(v_Normal) : vec3(0.0);
  float diffuse = max(dot(n, -u_LightDir), 0.0);
  o_Color = vec4(c.rgb * (u_Ambient.rgb + u_LightColor.rgb * diffuse), c.a);
}
#endif
