/*
 * Runs whole frames of a test world and checks post-processing and debug lines in the display's
 * pixels. The fixture builds cameras and boxes, Step() advances and draws the world, and
 * ReadPixels fetches the result. The post-processing tests take one plain frame first and use it
 * as the reference for the frame drawn with the inverting material. The debug line tests depend on
 * order: lines drawn while the switch is off are dropped, so SetDebugLinesShown(true) has to come
 * before DrawLine.
 */
#include "engine/render/render_system.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/debug.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/shader.hpp"
#include "engine/scene/transform.hpp"
#include "support/offscreen.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};

// One text holds both stages, and the VERTEX or FRAGMENT macro selects which is compiled.
// u_ViewProj, a_Model, a_Position and a_UV are not declared here, so Shader has to supply them.
// The picture to invert arrives as _MainTex.
constexpr const char* kInvert = R"(uniform sampler2D _MainTex;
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
void main() { o_Color = vec4(1.0 - texture(_MainTex, v_UV).rgb, 1.0); }
#endif
)";

class RenderSystemTest : public tumbo_test::WorldTest {
 protected:
  // Leaves orthographicSize at its default. The pixel counts in these tests hold for a size of 5,
  // where 100 pixels show 10 units and a 2-unit box covers 20 x 20 pixels.
  Camera* MakeCamera(Color background = {0, 0, 0, 1}) {
    GameObject* o = world().CreateGameObject("Camera");
    o->transform().SetPosition({0, 0, -10});
    Camera* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    return cam;
  }
  void MakeBox(Vector3 position, Color color) {
    GameObject* o = world().CreateGameObject("Box");
    o->transform().SetPosition(position);
    o->AddComponent<MeshFilter>()->sharedMesh = CreateBoxMesh({2, 2, 2});
    auto m = std::make_shared<Material>("Unlit/Color");
    m->SetColor(color);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
  }
  static std::shared_ptr<Material> Invert() {
    auto m = std::make_shared<Material>();
    m->SetShader(std::make_shared<Shader>("Test/Invert", kInvert, "Invert.glsl"));
    return m;
  }
  // Alpha is 255 whatever the input had, because the shader writes 1.0 there.
  static Color32 Inverted(Color32 c) {
    return {static_cast<uint8_t>(255 - c.r), static_cast<uint8_t>(255 - c.g), static_cast<uint8_t>(255 - c.b),
            255};
  }
  // Pixels of `b` that are not `a` inverted, in columns [x0, x1).
  static int NotInverted(const Bitmap& a, const Bitmap& b, int x0, int x1) {
    // Runs over the full height, so 0 means that every pixel in the chosen columns is the exact
    // inverse.
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = x0; x < x1; ++x) n += support::PixelIs(b, x, y, Inverted(a.GetPixel(x, y))) ? 0 : 1;
    }
    return n;
  }
};

TEST_F(RenderSystemTest, PostProcessingMaterialChangesEveryPixelOfTheFrame) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  Camera* cam = MakeCamera({0, 0, 0.5f, 1});
  // Off centre in both directions, so a pass that flips or shifts the picture produces mismatches
  // instead of going unnoticed.
  MakeBox({3, 2, 0}, {1, 0, 0, 1});
  Step();
  const Bitmap plain = display->ReadPixels();
  ASSERT_EQ(support::CountPixels(plain, kRed), 20 * 20);
  cam->postProcessMaterial = Invert();
  Step();
  const Bitmap inverted = display->ReadPixels();
  // The expected values come from the plain frame, so it does not matter whether the 0.5 blue of
  // the background was stored as 127 or 128.
  EXPECT_EQ(NotInverted(plain, inverted, 0, 100), 0) << "same picture, same place, inverted";
  EXPECT_EQ(support::CountPixels(inverted, Color32{0, 255, 255, 255}), 20 * 20);
}

TEST_F(RenderSystemTest, OverlayCameraPostProcessesWhatIsBelowItInItsViewportOnly) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  MakeCamera({0, 0, 0.5f, 1});
  // Covers columns 40 to 59 and so straddles the overlay's edge at column 50: both halves contain
  // box and background.
  MakeBox({0, 0, 0}, {1, 0, 0, 1});
  Step();
  const Bitmap plain = display->ReadPixels();
  Camera* overlay = MakeCamera();
  overlay->depth = 1;
  // Clearing depth alone keeps the colours already drawn, and the empty culling mask below adds no
  // objects. What the overlay inverts is therefore the first camera's picture. Its higher depth
  // makes it draw second.
  overlay->clearFlags = CameraClearFlags::Depth;
  overlay->cullingMask = 0;
  overlay->rect = {0.5f, 0, 0.5f, 1};
  overlay->postProcessMaterial = Invert();
  Step();
  const Bitmap frame = display->ReadPixels();
  EXPECT_EQ(NotInverted(plain, frame, 50, 100), 0) << "the right half starts from the picture below";
  int changedLeft = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 50; ++x) changedLeft += support::PixelIs(frame, x, y, plain.GetPixel(x, y)) ? 0 : 1;
  }
  EXPECT_EQ(changedLeft, 0) << "outside the viewport nothing changes";
}

struct LineCase {
  const char* name;
  float duration;
  // Frames run after the DrawLine call; 1 is the first frame that can show the line. The 0.1 cases
  // hold as long as Step's frame time lets that duration end after the fifth frame and before the
  // eighth.
  int framesAfter;
  bool shown;
};

// Adds the parameter through WithParamInterface because RenderSystemTest already brings in
// testing::Test. TestWithParam would bring in a second copy of that base.
class DebugLineTest : public RenderSystemTest, public testing::WithParamInterface<LineCase> {};

// 100 x 100 pixels, ten world units: the line spans 80 pixels.
TEST_P(DebugLineTest, ShowsUntilItsDurationHasPassed) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  MakeCamera();
  world().GetSystem<RenderSystem>()->SetDebugLinesShown(true);
  Step();
  // y = 0.05 is half a pixel at 10 pixels per unit, which puts the line on the centre of row 50.
  // At y = 0 it would lie on the border between two rows. The tolerance of 2 around 80 leaves room
  // for the end points.
  Debug::DrawLine({-4, 0.05f, 0}, {4, 0.05f, 0}, Color{1, 0, 0, 1}, GetParam().duration);
  Step(GetParam().framesAfter);
  const int red = support::CountPixels(display->ReadPixels(), kRed);
  if (GetParam().shown) {
    EXPECT_GE(red, 78) << GetParam().name;
    EXPECT_LE(red, 82) << GetParam().name << ": one pixel wide";
  } else {
    EXPECT_EQ(red, 0) << GetParam().name;
    // An expired line has to leave the list as well, not just stop being drawn.
    EXPECT_TRUE(world().GetSystem<RenderSystem>()->debugLines().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Durations, DebugLineTest,
                         testing::Values(LineCase{"this frame", 0, 1, true},
                                         LineCase{"this frame only", 0, 2, false},
                                         LineCase{"within its duration", 0.1f, 5, true},
                                         LineCase{"after its duration", 0.1f, 8, false}));

TEST_F(RenderSystemTest, DebugLinesNeedTheSwitchAndDrawOverThePostProcessedPicture) {
  TUMBO_REQUIRE_GL(display, 100, 100);
  Camera* cam = MakeCamera();
  RenderSystem& system = *world().GetSystem<RenderSystem>();
  // The switch has not been turned on yet, so even a duration of 10 does not preserve this line
  // for later frames.
  Debug::DrawLine({-4, 0.05f, 0}, {4, 0.05f, 0}, Color{1, 0, 0, 1}, 10);
  Step();
  EXPECT_TRUE(system.debugLines().empty()) << "off: nothing is kept";
  EXPECT_EQ(support::CountPixels(display->ReadPixels(), kRed), 0);
  system.SetDebugLinesShown(true);
  cam->postProcessMaterial = Invert();
  Debug::DrawLine({-4, 0.05f, 0}, {4, 0.05f, 0}, Color{1, 0, 0, 1}, 10);
  Step();
  // A line drawn before the post-processing pass would come out as cyan, leaving no red pixels.
  EXPECT_GE(support::CountPixels(display->ReadPixels(), kRed), 78) << "red, not inverted";
  // The second line has most of its duration left, so only the switch can account for its
  // disappearance.
  system.SetDebugLinesShown(false);
  Step();
  EXPECT_EQ(support::CountPixels(display->ReadPixels(), kRed), 0) << "switching off drops kept lines";
}

}  // namespace
}  // namespace engine
