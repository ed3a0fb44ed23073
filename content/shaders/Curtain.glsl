// The scene-change curtain, drawn over the whole view whatever the quad's
// size. _FadeOut goes from 0 (open: nothing drawn) to 1 (closed: the view is
// covered). Two drapes of _Color slide in from the left and right edges, each
// covering half the width at 1, with vertical folds and a scalloped hem that
// lifts as they open and lies flat once closed; the uncovered middle darkens
// towards _ShadeColor.
uniform vec4 _Color;
uniform vec4 _ShadeColor;
uniform float _FadeOut;

#ifdef VERTEX
void main() { gl_Position = u_ViewProj * (a_Model * vec4(a_Position, 1.0)); }
#endif

#ifdef FRAGMENT
out vec4 o_Color;
const float FOLDS = 9.0;
const float PI = 3.14159265;
void main() {
  vec2 uv = gl_FragCoord.xy * u_ScreenSize.zw;
  float fade = clamp(_FadeOut, 0.0, 1.0);
  // Distance from the nearer side edge, in halves of the width (0 at the
  // edge, 1 in the middle); a drape reaches `fade` of that.
  float side = uv.x < 0.5 ? uv.x * 2.0 : (1.0 - uv.x) * 2.0;
  float scallop = 0.02 * sin(side * FOLDS * PI) * (1.0 - smoothstep(0.9, 1.0, fade));
  float hem = (1.0 - fade) * 0.25 * (1.0 - side) + scallop;
  float reach = fade * 1.02 - side;
  float drape = smoothstep(0.0, 0.01, reach) * smoothstep(-0.01, 0.0, uv.y - hem);
  // Folds: light and shadow across the drape, gathered towards the edge.
  float fold = 0.75 + 0.25 * cos((side / max(fade, 0.05)) * FOLDS * 2.0 * PI);
  float edge = smoothstep(0.0, 0.08, reach);
  vec3 cloth = _Color.rgb * fold * (0.7 + 0.3 * edge);
  vec4 shade = vec4(_ShadeColor.rgb, fade * 0.6);
  o_Color = mix(shade, vec4(cloth, 1.0), drape);
}
#endif
