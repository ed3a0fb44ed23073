/*
 * Checks the conversions between world, viewport and screen points first on a plain view built
 * from lens, position and rotation, then on the camera component, which takes them from its
 * transform and the screen. It also checks which camera counts as the main one.
 */
#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include "engine/render/screen.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// One lens and pose for the round trip; the name becomes part of the test's name.
struct ViewCase {
  const char* name;
  CameraLens lens;
  Vector3 position;
  Vector3 euler;
};

class CameraViewTest : public testing::TestWithParam<ViewCase> {};

TEST_P(CameraViewTest, ConversionsRoundTrip) {
  const ViewCase& c = GetParam();
  const CameraView view(c.lens, c.position, Euler(c.euler), 640, 480);
  // x and y are pixels and z is the depth in front of the camera, so each point has just one place
  // in the world.
  for (const Vector3 screen : {Vector3{0, 0, 5}, Vector3{320, 240, 1}, Vector3{600, 17, 42}}) {
    const Vector3 world = view.ScreenToWorldPoint(screen);
    ExpectNear(view.WorldToScreenPoint(world), screen);
    ExpectNear(view.ViewportToScreenPoint(view.ScreenToViewportPoint(screen)), screen);
    // The ray through the point passes through its world point.
    const Ray ray = view.ScreenPointToRay(screen);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
    // Measured from the ray's own origin, so the same check holds for parallel orthographic rays
    // and for perspective rays that spread out.
    const Vector3 toPoint = world - ray.origin;
    ExpectNear(Normalized(toPoint), ray.direction);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lenses, CameraViewTest,
    testing::Values(
        ViewCase{"ortho", {.orthographic = true, .orthographicSize = 5}, {0, 0, -10}, {0, 0, 0}},
        ViewCase{"orthoTurned", {.orthographic = true, .orthographicSize = 3}, {1, 2, 3}, {30, 45, 10}},
        ViewCase{"perspective", {.fieldOfView = 60}, {0, 1, -10}, {10, 0, 0}},
        ViewCase{"perspectiveViewport",
                 {.fieldOfView = 40, .rect = {0.25f, 0.5f, 0.5f, 0.5f}},
                 {-3, 0, 2},
                 {0, 200, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PointCase {
  Vector3 world;
  Vector3 screen;
};

// An orthographic camera at z = -10 with size 5 on 640 x 480: 48 pixels per unit.
TEST(CameraViewTest, OrthographicPointsLandWhereExpected) {
  const CameraView view({.orthographic = true, .orthographicSize = 5}, {0, 0, -10}, kIdentity, 640, 480);
  // The view is 10 units high on 480 pixels. The last point is 1 right, 1 down and 12 ahead of the
  // camera: 320 + 48 = 368, 240 - 48 = 192, depth 12.
  for (const PointCase& c : {PointCase{{0, 0, 0}, {320, 240, 10}}, PointCase{{0, 5, 0}, {320, 480, 10}},
                             PointCase{{1, -1, 2}, {368, 192, 12}}}) {
    ExpectNear(view.WorldToScreenPoint(c.world), c.screen);
  }
  const Ray ray = view.ScreenPointToRay({368, 192, 0});
  ExpectNear(ray.direction, {0, 0, 1});
  // The ray starts 0.3 in front of the camera, at z = -9.7, so 9.7 along it is z = 0.
  ExpectNear(ray.GetPoint(10 - 0.3f), {1, -1, 0});
}

TEST(CameraViewTest, PerspectiveEdgeOfTheViewIsHalfTheFieldOfViewUp) {
  const CameraView view({.fieldOfView = 90}, {0, 0, 0}, kIdentity, 100, 100);
  // With 90 degrees the half height equals the depth, so at depth 2 a point 2 up lies on the top
  // edge. The view is square, so the same holds sideways.
  ExpectNear(view.WorldToViewportPoint({0, 2, 2}), {0.5f, 1, 2});
  ExpectNear(view.WorldToViewportPoint({-2, 0, 2}), {0, 0.5f, 2});
}

class CameraComponentTest : public tumbo_test::WorldTest {
 protected:
  Camera* MakeCamera(const char* name, const char* tag = "Untagged") {
    GameObject* o = world().CreateGameObject(name);
    o->tag = tag;
    return o->AddComponent<Camera>();
  }
};

TEST_F(CameraComponentTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera("First");
  Camera* tagged = MakeCamera("Main", "MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  // The camera itself stays enabled; its inactive object is enough to rule it out.
  first->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Enabled again before it is destroyed, so the null below is due to the destruction and not to
  // the switch.
  tagged->SetEnabled(true);
  world().Destroy(&tagged->gameObject());
  Step();
  EXPECT_EQ(Camera::main(), nullptr) << "a destroyed camera leaves the list";
}

TEST_F(CameraComponentTest, ConversionsFollowTheTransformAndTheScreen) {
  // The size is set through a static call and not per camera, so the test puts 800 x 600 back at
  // its end.
  Screen::SetSize(200, 100);
  Camera* cam = MakeCamera("Cam", "MainCamera");
  cam->orthographic = true;
  cam->orthographicSize = 1;
  cam->transform().SetPosition({5, 0, -10});
  ExpectNear(cam->WorldToScreenPoint({5, 0, 0}), {100, 50, 10});
  // A half height of 1 on 100 pixels makes 50 pixels per unit: one right and one up from the
  // centre (100, 50) gives (150, 100).
  ExpectNear(cam->WorldToScreenPoint({6, 1, 0}), {150, 100, 10});
  EXPECT_EQ(cam->pixelWidth(), 200);
  cam->rect = {0, 0, 0.5f, 1};
  EXPECT_EQ(cam->pixelWidth(), 100);
  Screen::SetSize(800, 600);
}

}  // namespace
}  // namespace engine
