// The demo loop material draws the pastry's spot where the looping's
// progress (the y offset of "_Displacement") puts it.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera_math.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "game/mechanisms/mechanisms_fixture.hpp"
#include "support/offscreen.hpp"

namespace {

using engine::Vector3;

// Renders the demo's loop material on a quad and reads pixels back to find the spot. The test
// copies the shader and material into its content folder, loads a scene that uses them, then draws
// the material straight through the graphics object with its own camera. For each progress value
// it sets the texture offset, draws a frame, and compares the expected pixel and the one opposite
// with the material's spot colour.
class LoopShader : public tumbo_test::WorldTest {};

TEST_F(LoopShader, TheSpotTravelsAroundTheLoopWithTheProgress) {
  TUMBO_REQUIRE_GL(display, 64, 64);
  tumbo_test::CopyDemo(content, "shaders/Loop.glsl");
  tumbo_test::CopyDemo(content, "materials/Loop.json");
  content.Write("scenes/Loop.json", R"({"objects": [{"name": "Loop", "components": [
    {"type": "MeshFilter", "sharedMesh": "meshes/Quad"},
    {"type": "MeshRenderer", "sharedMaterials": ["materials/Loop"]}]}]})");
  world().scenes().LoadSceneNow("Loop");
  auto* renderer = engine::GameObject::Find("Loop")->GetComponent<engine::MeshRenderer>();
  std::shared_ptr<engine::Material> material = renderer->sharedMaterial();
  ASSERT_NE(material->contentShader(), nullptr);
  const auto quad = engine::CreateQuadMesh({10, 10});
  // A half height of 5 on a square target shows exactly the 10 by 10 quad, at 6.4 pixels per unit.
  const engine::CameraView cam({.orthographic = true, .orthographicSize = 5}, {0, 0, -10}, engine::kIdentity,
                               64, 64);
  const engine::ViewSetup view{cam.worldToCameraMatrix(), cam.projectionMatrix(), cam.pixelRect(),
                               engine::CameraClearFlags::SolidColor, engine::Color{0, 0, 0, 1}};
  const engine::Color spot = material->GetColor("_SpotColor");
  const engine::Color32 spotPixel{static_cast<uint8_t>(std::lround(spot.r * 255)),
                                  static_cast<uint8_t>(std::lround(spot.g * 255)),
                                  static_cast<uint8_t>(std::lround(spot.b * 255)), 255};
  // World point at `turns` of a turn from the bottom, radius 4, in pixels.
  const auto pixel = [&](float turns) {
    // Progress 0 is the bottom of the loop and a quarter turn is the right side: (4, 0), which
    // lands at x = (4 + 5) * 6.4, about pixel 57.
    const float a = turns * 6.2831853f;
    const engine::Vector3 p = cam.WorldToScreenPoint({4 * std::sin(a), -4 * std::cos(a), 0});
    return std::pair<int, int>{static_cast<int>(p.x), static_cast<int>(p.y)};
  };
  for (float progress : {0.0f, 0.25f, 0.5f, 0.75f, 0.9f}) {
    material->SetTextureOffset("_Displacement", {0, progress});
    const engine::DrawItem item{.mesh = quad.get(), .material = material.get()};
    display->graphics().DrawView(view, {&item, 1});
    const engine::Bitmap frame = display->ReadPixels();
    const auto [x, y] = pixel(progress);
    // Without this check, a shader that painted the whole ring in the spot colour would pass.
    const auto [ox, oy] = pixel(progress + 0.5f);
    EXPECT_TRUE(support::PixelIs(frame, x, y, spotPixel, 3)) << progress << " at " << x << "," << y;
    EXPECT_FALSE(support::PixelIs(frame, ox, oy, spotPixel, 3)) << progress << " opposite";
  }
}

}  // namespace
