/*
 * Checks 2D physics queries against a fixed row of three colliders on the x axis, and then body
 * motion in a scene of its own. The fixture's tests query without stepping, so colliders must be
 * findable as soon as they are created. Results come back as collider ids in hit order, which
 * makes the comparisons sensitive to sorting as well as to content.
 */
#include "engine/physics/physics_scene_2d.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Scene2D : ::testing::Test {
  // Must stay the first member: the ids below are initialised in declaration order by calls on
  // this scene.
  PhysicsScene2D scene;
  ColliderId box = scene.CreateCollider({.shape = Shape2DType::Box, .size = {1, 1}, .position = {2, 0}});
  ColliderId circle =
      scene.CreateCollider({.shape = Shape2DType::Circle, .radius = 0.5f, .position = {5, 0}, .depth = 3});
  // The outline spans x 7.5 to 8.5 and y -0.5 to 0.5, with the tip of its notch at (8, -0.2).
  ColliderId sensor = scene.CreateCollider({.shape = Shape2DType::Polygon,
                                            .points = {{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.3f}, {0, 1}},
                                            .isTrigger = true,
                                            .layer = 8,
                                            .position = {7.5f, -0.5f}});
};

std::vector<ColliderId> Ids(const std::vector<PhysicsHit2D>& hits) {
  std::vector<ColliderId> ids;
  for (const PhysicsHit2D& h : hits) ids.push_back(h.collider);
  return ids;
}

TEST_F(Scene2D, RaycastAllListsEveryColliderNearestFirst) {
  struct Case {
    const char* name;
    Vector2 origin;
    Vector2 direction;
    float distance;
    uint32_t mask;
    std::vector<ColliderId> expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // The circle begins at x = 4.5, so a distance of 4 stops short of it. A 2D ray does report the
  // collider it starts in. The notch ray starts inside the convex hull but outside the outline, so
  // a hull shape would fail that case.
  const Case cases[] = {
      {"all", {0, 0}, {1, 0}, inf, kAllLayers, {box, circle, sensor}},
      {"reverse", {10, 0}, {-1, 0}, inf, kAllLayers, {sensor, circle, box}},
      {"distance", {0, 0}, {1, 0}, 4.0f, kAllLayers, {box}},
      {"mask", {0, 0}, {1, 0}, inf, 1u << 8, {sensor}},
      {"start inside", {2, 0}, {1, 0}, inf, kAllLayers, {box, circle, sensor}},
      {"concave notch is empty", {7.9f, 0.45f}, {0, 1}, 0.1f, kAllLayers, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ids(scene.RaycastAll(c.origin, c.direction, c.distance, c.mask)), c.expected) << c.name;
  }
  const auto hits = scene.RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hits[1].point.x, 4.5f, 1e-4f);
  scene.queriesHitTriggers = false;
  EXPECT_EQ(Ids(scene.RaycastAll({0, 0}, {1, 0})), (std::vector<ColliderId>{box, circle}));
}

TEST_F(Scene2D, RayIntersectionFindsCollidersUnderAThreeDimensionalRay) {
  // The point (5.2, 0.1) is about 0.22 from the circle's centre, within its radius of 0.5. From z
  // = -10 to depth 3 is 13 units, hence the miss with a limit of 12.
  const auto hits = scene.GetRayIntersectionAll({5.2f, 0.1f, -10}, {0, 0, 1});
  ASSERT_EQ(Ids(hits), std::vector<ColliderId>{circle});
  EXPECT_NEAR(hits[0].distance, 13, 1e-4f) << "the circle lies at depth 3";
  EXPECT_TRUE(scene.GetRayIntersectionAll({5.2f, 0.1f, -10}, {0, 0, 1}, 12).empty());
  EXPECT_TRUE(scene.GetRayIntersectionAll({3.5f, 0, -10}, {0, 0, 1}).empty());
}

TEST_F(Scene2D, OverlapPoint) {
  EXPECT_EQ(scene.OverlapPoint({2.2f, 0.2f}), box);
  EXPECT_EQ(scene.OverlapPoint({8.2f, -0.3f}), sensor);
  EXPECT_FALSE(scene.OverlapPoint({8.0f, 0.45f}).has_value()) << "inside the notch of the concave outline";
  EXPECT_FALSE(scene.OverlapPoint({8.2f, -0.3f}, 1u)) << "layer 8 masked out";
}

TEST(PhysicsScene2D, BodiesCarryTheirColliders) {
  PhysicsScene2D scene;
  const BodyId body = scene.CreateBody({.type = BodyType::Kinematic, .position = {0, 0}});
  const ColliderId c = scene.CreateCollider({.shape = Shape2DType::Circle, .body = body, .position = {1, 0}});
  // A quarter turn takes the local offset (1, 0) to (0, 1).
  scene.SetBodyPose(body, {0, 0}, 90);
  EXPECT_EQ(scene.OverlapPoint({0, 1}), c) << "the offset turns with the body";
  const BodyId falling = scene.CreateBody({.position = {0, 10}});
  (void)scene.CreateCollider({.shape = Shape2DType::Box, .body = falling});
  // Fifty steps make one second, in which the body must drop more than 4 units.
  for (int i = 0; i < 50; ++i) scene.Step(0.02f);
  EXPECT_LT(scene.BodyPosition(falling).y, 6.0f);
  EXPECT_EQ(scene.ColliderBody(c), body);
}

}  // namespace
}  // namespace engine
