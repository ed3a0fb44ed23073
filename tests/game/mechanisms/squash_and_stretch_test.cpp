// SquashAndStretch: the spring on the ground contact, what it writes into
// the shared property block, and the demo shader drawing it.

#include "game/mechanisms/squash_and_stretch.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/camera.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "game/mechanisms/mechanisms_fixture.hpp"
#include "support/offscreen.hpp"

namespace {

using engine::Vector3;

// Load comes first; Of then reaches a ball's component and Written reads what its renderer was
// given, so a test can compare the spring's state with the drawn values.
class Squash : public tumbo_test::WorldTest {
 protected:
  /// Loads a scene with one ball per entry of `balls` (name, position,
  /// extra SquashAndStretch fields), each a sphere of radius 0.5 drawn with
  /// the demo squash material.
  void Load(const std::string& balls, const std::string& more = "") {
    // Shader and material have to be in place before the scene is loaded, because each ball names
    // the material.
    tumbo_test::CopyDemo(content, "shaders/Squash.glsl");
    tumbo_test::CopyDemo(content, "materials/Squash.json");
    // `more` follows the balls directly, so it needs a leading comma when it adds objects.
    content.Write("scenes/Squash.json", R"({"objects": [)" + balls + more + "]}");
    world().scenes().LoadSceneNow("Squash");
  }
  // The name doubles as the id, and the MeshRenderer field points back to that id, so the
  // component drives its own ball. Names must therefore differ within a scene. `fields` starts
  // with a comma unless it is empty.
  static std::string Ball(const std::string& name, Vector3 at, const std::string& fields = "") {
    return R"({"name": ")" + name + R"(", "id": ")" + name + R"(", "position": [)" + std::to_string(at.x) +
           ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + R"(], "components": [
             {"type": "MeshFilter", "sharedMesh": "meshes/Sphere"},
             {"type": "MeshRenderer", "sharedMaterials": ["materials/Squash"]},
             {"type": "SquashAndStretch", "MeshRenderer": ")" +
           name + R"(")" + fields + "}]}";
  }
  static SquashAndStretch& Of(const char* name) {
    return *engine::GameObject::Find(name)->GetComponent<SquashAndStretch>();
  }
  /// The values the ball's renderer draws with.
  static std::pair<float, float> Written(const char* name) {
    engine::MaterialPropertyBlock block;
    engine::GameObject::Find(name)->GetComponent<engine::MeshRenderer>()->GetPropertyBlock(block);
    return {block.GetFloat("_Squash"), block.GetFloat("_Radius")};
  }
};

// The ground is the height y = 0; the scene holds no ground object. The squash is (radius - y) /
// radius: 0.25 with radius 0.5 gives 0.5, with radius 1 it gives 0.75, and y = 0.5 just touches
// and gives 0. With Test on, the Squash field replaces the result, on the ground and in the air.
TEST_F(Squash, OnTheGroundTheSquashIsThePenetrationUnlessTestForcesIt) {
  struct Case {
    const char* name;
    float y;
    const char* fields;
    float squash;
    float radius;
  };
  for (const Case& c : {Case{"resting at half the radius", 0.25f, "", 0.5f, 0.5f},
                        Case{"radius 1 at a quarter", 0.25f, R"(, "CollisionRadius": 1)", 0.75f, 1},
                        Case{"just touching", 0.5f, "", 0, 0.5f},
                        Case{"Test on the ground", 0.25f, R"(, "Test": true, "Squash": 0.3)", 0.3f, 0.5f},
                        Case{"Test in the air", 3, R"(, "Test": true, "Squash": -0.2)", -0.2f, 0.5f}}) {
    SCOPED_TRACE(c.name);
    Restart();
    Load(Ball("Ball", {0, c.y, 0}, c.fields));
    // The value must be right from the first frame and stay put, so contact sets the squash
    // directly and the spring does not ease towards it.
    for (int i = 0; i < 3; ++i) {
      Step();
      EXPECT_FLOAT_EQ(Of("Ball")._squash, c.squash) << "frame " << i;
      EXPECT_EQ(Written("Ball"), std::make_pair(c.squash, c.radius)) << "frame " << i;
    }
  }
}

TEST_F(Squash, InTheAirTheSpringRelaxesAndVerticalSpeedStretches) {
  Load(Ball("Ball", {0, 0.25f, 0}, R"(, "VelocityStretch": 0.1)"));
  SquashAndStretch& ball = Of("Ball");
  Step();
  ASSERT_FLOAT_EQ(ball._squash, 0.5f);
  ball.transform().SetPosition({0, 3, 0});
  Step();  // the jump up is a vertical speed of 165 units/s for one frame
  EXPECT_LT(ball._squash, 0) << "stretched by the jump";
  bool stretched = false;
  bool squashed = false;
  // Three seconds are enough to see the spring overshoot to both sides of 0 and still come to
  // rest. The 0.01 margin keeps tiny remainders from counting as a swing.
  for (int i = 0; i < 180; ++i) {
    Step();
    stretched |= ball._squash < -0.01f;
    squashed |= ball._squash > 0.01f;
  }
  EXPECT_TRUE(stretched && squashed) << "it springs back and forth";
  EXPECT_NEAR(ball._squash, 0, 1e-3f) << "at rest in the air";
  // Rising at 2 units/s the spring settles at -|vy| x VelocityStretch.
  for (int i = 0; i < 240; ++i) {
    // Moving by 2 x kFrame before each Step makes the measured vertical speed 2 units/s. With
    // VelocityStretch 0.1 the rest value is -2 x 0.1 = -0.2.
    ball.transform().SetPosition(ball.transform().position() + Vector3{0, 2 * kFrame, 0});
    Step();
  }
  EXPECT_NEAR(ball._squash, -0.2f, 1e-3f);
  EXPECT_FLOAT_EQ(Written("Ball").first, ball._squash);
}

TEST_F(Squash, AFrameTimeOfZeroKeepsTheStateAndWritesTheSameValues) {
  Load(Ball("Ball", {0, 0.25f, 0}, R"(, "VelocityStretch": 0.1)"));
  SquashAndStretch& ball = Of("Ball");
  Step();
  ball.transform().SetPosition({0, 2, 0});
  // Five frames after the jump the spring is still in motion, so a pause that let it run on would
  // change the values.
  Step(5);
  const float squash = ball._squash;
  const float velocity = ball._squashVelocity;
  const auto written = Written("Ball");
  // With a velocity of 0 the comparisons below could hold even if the spring were stepped during
  // the pause, so the test stops here in that case.
  ASSERT_NE(velocity, 0) << "moving when paused";
  // A frame time of 0 would turn the speed, distance over time, into 0 / 0 for a ball that stands
  // still. The NaN check below covers this.
  engine::Time::SetTimeScale(0);
  Step(4);
  EXPECT_EQ(ball._squash, squash);
  EXPECT_EQ(ball._squashVelocity, velocity);
  EXPECT_EQ(ball._lastPosition, Vector3(0, 2, 0));
  EXPECT_EQ(Written("Ball"), written);
  EXPECT_FALSE(std::isnan(Written("Ball").first));
  engine::Time::SetTimeScale(1);
  Step();
  EXPECT_NE(ball._squash, squash) << "goes on after the pause";
}

// VelocityStretch is 1 here, so any speed wrongly measured in the first frame would go into the
// spring undamped. The ball has not moved, so both values must be exactly 0.
TEST_F(Squash, TheFirstFrameMeasuresFromTheStartPositionNotTheOrigin) {
  // From the origin the first frame would read a rise of 600 units/s.
  Load(Ball("Ball", {0, 10, 0}, R"(, "VelocityStretch": 1)"));
  Step();
  EXPECT_EQ(Of("Ball")._squash, 0);
  EXPECT_EQ(Of("Ball")._squashVelocity, 0);
}

// Low gives (0.5 - 0.25) / 0.5 = 0.5 and High gives (0.5 - 0.4) / 0.5 = 0.2. If the renderers
// referred to the shared block instead of keeping their own values, both would read whatever was
// written last.
TEST_F(Squash, BallsShareOneBlockYetEachRendererKeepsItsOwnValues) {
  Load(Ball("Low", {0, 0.25f, 0}) + ", " + Ball("High", {2, 0.4f, 0}) + R"(, {"name": "Bare", "components": [
         {"type": "SquashAndStretch"}]})");
  Step();
  EXPECT_NE(SquashAndStretch::sharedBlock(), nullptr);
  EXPECT_FLOAT_EQ(Written("Low").first, 0.5f);
  EXPECT_FLOAT_EQ(Written("High").first, 0.2f);
  EXPECT_EQ(Of("Bare")._squash, 0) << "without a renderer nothing happens";
}

/// The demo shader: the top stays, a squashed ball sits on the ground and
/// widens, a stretched one reaches down.
TEST_F(Squash, TheShaderFlattensTheBallOntoTheGroundAndStretchesItDown) {
  TUMBO_REQUIRE_GL(display, 64, 64);
  struct Case {
    float squash;
    Vector3 point;
    bool inside;
    const char* what;
  };
  // The ball's centre is at 0.25 with radius 0.5, so unsquashed it spans y from -0.25 to 0.75. At
  // squash 0.5 the bottom rises to the ground at 0 while the top stays, and 0.375 is the middle of
  // that flattened ball. There x = 0.54 lies outside the plain radius and is covered only once the
  // ball widens.
  const Case cases[] = {
      {0, {0, 0.7f, 0}, true, "top"},           {0.5f, {0, 0.7f, 0}, true, "top"},
      {-0.5f, {0, 0.7f, 0}, true, "top"},       {0, {0, 0.8f, 0}, false, "above the top"},
      {0.5f, {0, 0.8f, 0}, false, "above"},     {0, {0, -0.15f, 0}, true, "bottom"},
      {0.5f, {0, -0.1f, 0}, false, "ground"},   {0.5f, {0, 0.05f, 0}, true, "on the ground"},
      {-0.5f, {0, -0.4f, 0}, true, "reaches"},  {0, {0, -0.4f, 0}, false, "below the bottom"},
      {0.5f, {0.54f, 0.375f, 0}, true, "wide"}, {0, {0.54f, 0.375f, 0}, false, "narrow"},
  };
  // Test is on so that Squash alone decides the shape. The ball's height would otherwise give a
  // squash of 0.5 in each case.
  Load(Ball("Ball", {0, 0.25f, 0}, R"(, "Test": true)"), R"(, {"name": "Camera", "position": [0, 0.25, -10],
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 1,
                         "backgroundColor": [0, 0, 0, 1]}]})");
  SquashAndStretch& ball = Of("Ball");
  auto* camera = engine::GameObject::Find("Camera")->GetComponent<engine::Camera>();
  for (const Case& c : cases) {
    // The forced value reaches the renderer within one Step, so the pixels read after it already
    // show this case.
    ball.Squash = c.squash;
    Step();
    const engine::Bitmap frame = display->ReadPixels();
    const Vector3 p = camera->WorldToScreenPoint(c.point);
    const engine::Color32 pixel = frame.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    // The background is black, so a channel sum above 30 means the ball covers the pixel. A ball
    // shaded almost black at that point would be missed.
    const bool drawn = pixel.r + pixel.g + pixel.b > 30;
    EXPECT_EQ(drawn, c.inside) << "squash " << c.squash << ", " << c.what << " at " << p.x << "," << p.y;
  }
}

}  // namespace
