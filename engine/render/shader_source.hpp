#pragma once
/// GLSL of the engine's programs, in the single-file form of content shaders
/// (see shader.hpp): the prelude's parts, the built-in program that serves
/// every built-in shader (`u_Lit` selects the lit path) and the error
/// program.

namespace engine::detail {

/// Vertex inputs: the mesh's arrays, then the instance's matrix and colour.
inline constexpr const char* kVertexInputs = R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_Model;
layout(location = 8) in vec4 a_InstanceColor;
)";

/// The engine's uniforms, declared for both stages.
inline constexpr const char* kEngineUniforms = R"(uniform mat4 u_ViewProj;
uniform mat4 u_View;
uniform mat4 u_Proj;
uniform vec3 u_LightDir;
uniform vec4 u_LightColor;
uniform vec4 u_Ambient;
uniform float u_Time;
uniform vec4 u_ScreenSize;
)";

inline constexpr const char* kBuiltInShader = R"(uniform vec4 _Color;
uniform vec4 _MainTex_ST;
uniform sampler2D _MainTex;
uniform int u_Lit;
#ifdef VERTEX
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
  gl_Position = u_ViewProj * (a_Model * vec4(a_Position, 1.0));
  v_Normal = transpose(inverse(mat3(a_Model))) * a_Normal;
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
  if (u_Lit == 1) {
    vec3 n = length(v_Normal) > 0.0 ? normalize(v_Normal) : vec3(0.0);
    float diffuse = max(dot(n, -u_LightDir), 0.0);
    c.rgb *= u_Ambient.rgb + u_LightColor.rgb * diffuse;
  }
  o_Color = c;
}
#endif
)";

/// What a material whose shader fails to build draws: opaque magenta.
inline constexpr const char* kErrorShader = R"(#ifdef VERTEX
void main() { gl_Position = u_ViewProj * (a_Model * vec4(a_Position, 1.0)); }
#endif
#ifdef FRAGMENT
out vec4 o_Color;
void main() { o_Color = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
)";

}  // namespace engine::detail
