/*
 * Checks shaders built from source text: how material values reach their uniforms, how textures
 * are bound, and what happens when a source does not compile or link. The drawing tests put a
 * Shader into a Material, draw a quad with DrawView and read single pixels. A property block,
 * where given, is laid over the material for that one item. Broken sources must log the file and
 * line and fall back to magenta without disturbing other materials. The last suite calls the log
 * parser directly and needs no display.
 */
#include "engine/render/shader.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.hpp"
#include "engine/render/camera_math.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/primitives.hpp"
#include "support/offscreen.hpp"

namespace engine {
namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kMagenta{255, 0, 255, 255};

// The height always shows 10 units, and the width follows the aspect ratio. A 32 x 16 view is 20
// units wide at 1.6 pixels per unit, so quads at x = -5 and 5 are centred on columns 8 and 24.
ViewSetup OrthoView(int w, int h, Color background = {0, 0, 0, 1}) {
  const CameraView cam({.orthographic = true, .orthographicSize = 5}, {0, 0, -10}, kIdentity, w, h);
  return ViewSetup{cam.worldToCameraMatrix(), cam.projectionMatrix(), cam.pixelRect(),
                   CameraClearFlags::SolidColor, background};
}

// Fills with _Tint times _Gain; the vertex stage is the one every test shares.
constexpr const char* kTint = R"(uniform vec4 _Tint;
uniform float _Gain;
#ifdef VERTEX
void main() { gl_Position = u_ViewProj * (a_Model * vec4(a_Position, 1.0)); }
#endif
#ifdef FRAGMENT
out vec4 o_Color;
void main() { o_Color = vec4(_Tint.rgb * _Gain, 1.0); }
#endif
)";

struct UniformCase {
  const char* name;
  MaterialProperties material;
  // Values laid over the material's. When this is empty, the item is drawn without a block.
  MaterialProperties block;
  Color32 expected;
};

// A nullopt leaves the property out altogether, which is not the same as storing 0: a block
// without _Gain must let the material's _Gain through.
MaterialProperties Props(std::optional<Vector4> tint, std::optional<float> gain) {
  MaterialProperties p;
  if (tint) p.SetVector("_Tint", *tint);
  if (gain) p.SetFloat("_Gain", *gain);
  return p;
}

class ContentShaderUniformTest : public testing::TestWithParam<UniformCase> {};

TEST_P(ContentShaderUniformTest, MaterialValuesReachUniformsAndTheBlockOverridesThem) {
  TUMBO_REQUIRE_GL(display, 16, 16);
  const auto quad = CreateQuadMesh({10, 10});
  auto shader = std::make_shared<Shader>("Test/Tint", kTint, "shaders/Test/Tint.glsl");
  Material material;
  material.SetShader(shader);
  // Assigning through the base reference replaces just the property values. The shader set on the
  // line above stays in place.
  static_cast<MaterialProperties&>(material) = GetParam().material;
  MaterialPropertyBlock block;
  static_cast<MaterialProperties&>(block) = GetParam().block;
  const DrawItem item{.mesh = quad.get(), .material = &material, .block = block.empty() ? nullptr : &block};
  display->graphics().DrawView(OrthoView(16, 16), {&item, 1});
  const Color32 got = display->ReadPixels().GetPixel(8, 8);
  EXPECT_TRUE(support::PixelIs(display->ReadPixels(), 8, 8, GetParam().expected))
      << GetParam().name << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
}

// The expected colour is tint times gain: 0.5 x 255 = 127.5, given as 128. In the block cases one
// property comes from the block and the other from the material. The last case multiplies white by
// a gain that was never set, which has to give black.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentShaderUniformTest,
    testing::Values(UniformCase{"material", Props(Vector4{1, 0, 0, 1}, 1.0f), {}, {255, 0, 0, 255}},
                    UniformCase{"material float", Props(Vector4{1, 0, 0, 1}, 0.5f), {}, {128, 0, 0, 255}},
                    UniformCase{"block vector over material",
                                Props(Vector4{1, 0, 0, 1}, 1.0f),
                                Props(Vector4{0, 0, 1, 1}, std::nullopt),
                                {0, 0, 255, 255}},
                    UniformCase{"block float over material",
                                Props(Vector4{0, 1, 0, 1}, 1.0f),
                                Props(std::nullopt, 0.5f),
                                {0, 128, 0, 255}},
                    UniformCase{"unset reads 0", Props(Vector4{1, 1, 1, 1}, std::nullopt), {}, kBlack}));

// An OpenGL program keeps its uniform values from one draw to the next. Both materials use the
// same shader, so a _Gain that is merely skipped for the second would still be 1 from the first,
// and its quad would come out white.
TEST(ContentShaderTest, EachMaterialSetsEveryUniformSoNoValueCarriesOver) {
  TUMBO_REQUIRE_GL(display, 32, 16);
  const auto quad = CreateQuadMesh({4, 8});
  auto shader = std::make_shared<Shader>("Test/Tint", kTint, "shaders/Test/Tint.glsl");
  Material bright;
  bright.SetShader(shader);
  bright.SetVector("_Tint", Vector4{1, 1, 1, 1});
  bright.SetFloat("_Gain", 1);
  Material unset;
  unset.SetShader(shader);
  unset.SetVector("_Tint", Vector4{1, 1, 1, 1});
  // The red background tells a quad drawn in black from one that was not drawn.
  const ViewSetup view = OrthoView(32, 16, {1, 0, 0, 1});
  // The bright one draws first (sorting order), then the other on the right.
  const std::vector<DrawItem> items{
      {.mesh = quad.get(), .material = &bright, .localToWorld = glm::translate(Matrix4x4{1}, {-5, 0, 0})},
      {.mesh = quad.get(),
       .material = &unset,
       .localToWorld = glm::translate(Matrix4x4{1}, {5, 0, 0}),
       .sortingOrder = 1}};
  display->graphics().DrawView(view, items);
  const Bitmap frame = display->ReadPixels();
  EXPECT_TRUE(support::PixelIs(frame, 8, 8, Color32{255, 255, 255, 255}));
  EXPECT_TRUE(support::PixelIs(frame, 24, 8, kBlack))
      << "the unset _Gain reads 0, not the other material's 1";
}

// Samples two textures through their own units: _MainTex moved by its
// scale and offset, _Mask as it is.
constexpr const char* kTwoTextures = R"(uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _Mask;
#ifdef VERTEX
out vec2 v_UV;
void main() {
  gl_Position = u_ViewProj * (a_Model * vec4(a_Position, 1.0));
  v_UV = a_UV;
}
#endif
#ifdef FRAGMENT
in vec2 v_UV;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_UV * _MainTex_ST.xy + _MainTex_ST.zw) * texture(_Mask, v_UV); }
#endif
)";

struct OffsetCase {
  Vector2 materialOffset;
  // Without a value the material's offset applies. Any value, even (0, 0), replaces it.
  std::optional<Vector2> blockOffset;
  // True when the left half shows the white texel, which the mask turns yellow.
  bool leftWhite;
};

class ContentShaderOffsetTest : public testing::TestWithParam<OffsetCase> {};

// A 2 x 1 texture, black on the left and white on the right, under a
// yellow mask: the offset moves the split, the mask tints what shows.
TEST_P(ContentShaderOffsetTest, MainTexScaleOffsetMovesTheTexture) {
  TUMBO_REQUIRE_GL(display, 64, 64);
  const auto quad = CreateQuadMesh({10, 10});
  auto split = std::make_shared<Texture2D>(2, 1);
  // Keeps the split sharp. Blended texels would match neither yellow nor black.
  split->filterMode = FilterMode::Point;
  split->SetPixel(0, 0, Color{0, 0, 0, 1});
  split->SetPixel(1, 0, Color{1, 1, 1, 1});
  split->Apply();
  auto mask = std::make_shared<Texture2D>(1, 1);
  // Yellow has no blue, so the mask shows up in the result: white x yellow is yellow. If _Mask
  // read the main texture by mistake, white times white would stay white and the test would fail.
  mask->SetPixel(0, 0, Color{1, 1, 0, 1});
  mask->Apply();
  Material material;
  material.SetShader(std::make_shared<Shader>("Test/Two", kTwoTextures, "Two.glsl"));
  material.SetMainTexture(split);
  material.SetMainTextureOffset(GetParam().materialOffset);
  material.SetTexture("_Mask", mask);
  MaterialPropertyBlock block;
  if (GetParam().blockOffset) block.SetTextureOffset("_MainTex", *GetParam().blockOffset);
  const DrawItem item{.mesh = quad.get(), .material = &material, .block = block.empty() ? nullptr : &block};
  display->graphics().DrawView(OrthoView(64, 64), {&item, 1});
  const Bitmap frame = display->ReadPixels();
  constexpr Color32 kYellow{255, 255, 0, 255};
  // Pixel 8 has u of about 0.13 and reads the black texel. An offset of 0.5 moves it to 0.63, the
  // white one, while pixel 56 goes from 0.88 to 1.38 and wraps round to black.
  EXPECT_TRUE(support::PixelIs(frame, 8, 32, GetParam().leftWhite ? kYellow : kBlack));
  EXPECT_TRUE(support::PixelIs(frame, 56, 32, GetParam().leftWhite ? kBlack : kYellow));
}

// The third case shows that the block's offset replaces the material's 0.5 instead of adding to
// it. In the last one, 0.13 - 0.5 = -0.37 wraps to 0.63, so the left turns white.
INSTANTIATE_TEST_SUITE_P(Offsets, ContentShaderOffsetTest,
                         testing::Values(OffsetCase{{0, 0}, std::nullopt, false},
                                         OffsetCase{{0.5f, 0}, std::nullopt, true},
                                         OffsetCase{{0.5f, 0}, Vector2{0, 0}, false},
                                         OffsetCase{{0, 0}, Vector2{-0.5f, 0}, true}));

struct BrokenCase {
  const char* name;
  const char* source;
  // Part of the expected error. The compile cases include the line number, counted from the first
  // line of the source text.
  const char* logged;
};

class BrokenShaderTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenShaderTest, LogsFileAndLineAndDrawsMagentaWhileTheRestDraws) {
  TUMBO_REQUIRE_GL(display, 32, 16);
  // Has to exist before the shader is created, so that errors are caught whether they arise while
  // building it or on the first draw.
  LogCapture log;
  const auto quad = CreateQuadMesh({4, 8});
  Material broken;
  broken.SetShader(std::make_shared<Shader>("Test/Broken", GetParam().source, "content/shaders/Broken.glsl"));
  Material fine("Unlit/Color");
  fine.SetColor(Color{0, 1, 0, 1});
  const ViewSetup view = OrthoView(32, 16);
  const std::vector<DrawItem> items{
      {.mesh = quad.get(), .material = &broken, .localToWorld = glm::translate(Matrix4x4{1}, {-5, 0, 0})},
      {.mesh = quad.get(), .material = &fine, .localToWorld = glm::translate(Matrix4x4{1}, {5, 0, 0})}};
  display->graphics().DrawView(view, items);
  // The second draw is there for the count below: an error reported per draw would be logged
  // twice.
  display->graphics().DrawView(view, items);
  const Bitmap frame = display->ReadPixels();
  EXPECT_TRUE(support::PixelIs(frame, 8, 8, kMagenta)) << GetParam().name;
  EXPECT_TRUE(support::PixelIs(frame, 24, 8, Color32{0, 255, 0, 255})) << "other materials still draw";
  EXPECT_TRUE(log.ContainsError(GetParam().logged)) << log.Text();
  EXPECT_EQ(log.Count("draws in the error colour"), 1) << "reported once, not per draw";
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenShaderTest,
                         testing::Values(BrokenCase{"fragment stage", R"(uniform vec4 _Color;
#ifdef VERTEX
void main() { gl_Position = u_ViewProj * (a_Model * vec4(a_Position, 1.0)); }
#endif
#ifdef FRAGMENT
out vec4 o_Color;
void main() { o_Color = _Colour; }
#endif
)",
                                                    "content/shaders/Broken.glsl:7: "},
                                         BrokenCase{"vertex stage", R"(#ifdef VERTEX
void main() {
  gl_Position = u_ViewProj * a_Model * vec4(a_Position, 1.0)
}
#endif
#ifdef FRAGMENT
out vec4 o_Color;
void main() { o_Color = vec4(1.0); }
#endif
)",
                                                    "content/shaders/Broken.glsl:4: "},
                                         BrokenCase{"link", R"(#ifdef VERTEX
void main() { gl_Position = u_ViewProj * (a_Model * vec4(a_Position, 1.0)); }
#endif
#ifdef FRAGMENT
out vec4 o_Color;
void shade() { o_Color = vec4(1.0); }
#endif
)",
                                                    "content/shaders/Broken.glsl: link failed"}));

// `log` is the raw text as a driver returns it, `lines` the messages it must turn into, and
// `driver` labels a failure.
struct LogCase {
  const char* driver;
  const char* log;
  std::vector<std::string> lines;
};

class ShaderLogTest : public testing::TestWithParam<LogCase> {};

TEST_P(ShaderLogTest, DriverMessagesNameTheFileAndLine) {
  std::vector<std::string> out;
  // Takes plain text and appends to the vector, so each driver's format can be tested without that
  // driver.
  detail::AppendShaderLog(out, "shaders/A.glsl", GetParam().log);
  EXPECT_EQ(out, GetParam().lines) << GetParam().driver;
}

// Each format places the line number differently: 0:7(12), 0(14) and ERROR: 0:3 become :7, :14 and
// :3 after the file name. The column, the carriage return and the leading "ERROR:" are dropped,
// and a blank line adds no entry. A message without a number keeps its full text behind the file
// name. Identical messages collapse into one, so a fault in code common to both stages is listed
// once.
INSTANTIATE_TEST_SUITE_P(
    Drivers, ShaderLogTest,
    testing::Values(LogCase{"mesa",
                            "0:7(12): error: `x' undeclared\n0:9(3): warning: unused\n",
                            {"shaders/A.glsl:7: error: `x' undeclared", "shaders/A.glsl:9: warning: unused"}},
                    LogCase{"nvidia",
                            "0(14) : error C1008: undefined variable \"x\"\r\n",
                            {"shaders/A.glsl:14: error C1008: undefined variable \"x\""}},
                    LogCase{"amd",
                            "ERROR: 0:3: 'x' : undeclared identifier\n\n",
                            {"shaders/A.glsl:3: 'x' : undeclared identifier"}},
                    LogCase{"no line",
                            "error: fragment shader lacks `main'\n",
                            {"shaders/A.glsl: error: fragment shader lacks `main'"}},
                    LogCase{"repeated by both stages",
                            "0:2(1): error: bad\n0:2(1): error: bad\n",
                            {"shaders/A.glsl:2: error: bad"}}));

}  // namespace
}  // namespace engine
