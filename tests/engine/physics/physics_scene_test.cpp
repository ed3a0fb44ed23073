/*
 * Builds small physics scenes, steps them by a fixed time and checks the events, motion and query
 * answers that come out. A collider definition names the body it belongs to, or none, in which
 * case the collider is static. After a Step the event list describes that step alone, so tests
 * that follow a pair over time read it after each step and add up the counts. Ray, sweep and
 * overlap tests ask without stepping first, so a created or moved collider has to be findable at
 * once. Two fixtures prepare a layout whose members must be created in their declared order.
 */
#include "engine/physics/physics_scene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace engine {
namespace {

// Seconds per step. The expected values rest on it: 50 steps make one second, so gravity gives
// 9.81 m/s after 50 steps and a body at 4 m/s covers 0.08 m in one.
constexpr float kStep = 0.02f;

// Size is the full edge length: the floor at y = -0.5 with height 1 has its top at y = 0. With a
// body, position is an offset from that body; without one it is a place in the world.
ColliderDef Box(Vector3 position, Vector3 size, BodyId body = {}) {
  return {.shape = ShapeType::Box, .size = size, .body = body, .position = position};
}

ColliderDef Sphere(Vector3 position, float radius, BodyId body = {}) {
  return {.shape = ShapeType::Sphere, .radius = radius, .body = body, .position = position};
}

// A flat square of two triangles in the plane z = `z`, facing -Z.
ColliderDef Quad(float z) {
  // The winding decides the facing. The first triangle's edges (0, 2, 0) and (2, 2, 0) have the
  // cross product (0, 0, -4), and the second triangle turns the same way. Reversing the indices
  // would swap front and back in the back-face test.
  ColliderDef def{.shape = ShapeType::Mesh};
  def.vertices = {{-1, -1, z}, {-1, 1, z}, {1, 1, z}, {1, -1, z}};
  def.indices = {0, 1, 2, 0, 2, 3};
  return def;
}

struct Counts {
  int enter = 0;
  int stay = 0;
  int exit = 0;
};

// Adds the pair's events to the counts passed in and returns the sum, so a test can carry the
// result from step to step; with the default it counts a single step from zero. The ids may be
// given in either order, unlike in EventOf.
Counts CountFor(const std::vector<PhysicsEvent>& events, ColliderId a, ColliderId b, Counts counts = {}) {
  for (const PhysicsEvent& e : events) {
    const bool match = (e.pair.a == a && e.pair.b == b) || (e.pair.a == b && e.pair.b == a);
    if (!match) continue;
    if (e.phase == ContactPhase::Enter) ++counts.enter;
    if (e.phase == ContactPhase::Stay) ++counts.stay;
    if (e.phase == ContactPhase::Exit) ++counts.exit;
  }
  return counts;
}

// A ball rolling along +X through a trigger volume. The spin of -8 rad/s matches 4 m/s at radius
// 0.5, so the ball rolls from the start and friction has no slip to slow it by. The volume spans x
// from 3.5 to 4.5, so the ball touches it while its centre is between 3 and 5, about 25 steps.
struct RollingBall : ::testing::Test {
  PhysicsScene scene;
  // Members initialise in declaration order: the scene has to come before the colliders, and the
  // body before the ball that names it. The floor is created before the ball, which gives it the
  // smaller id that the floor test expects as `a`.
  ColliderId floor = scene.CreateCollider(Box({0, -0.5f, 0}, {40, 1, 4}));
  ColliderId volume = [&] {
    ColliderDef def = Box({4, 1, 0}, {1, 2, 2});
    def.isTrigger = true;
    return scene.CreateCollider(def);
  }();
  BodyId body =
      scene.CreateBody({.position = {0, 0.5f, 0}, .velocity = {4, 0, 0}, .angularVelocity = {0, 0, -8}});
  ColliderId ball = scene.CreateCollider(Sphere({0, 0, 0}, 0.5f, body));
};

// Runs 3 s, in which the ball covers about 12 m and is well clear of the volume but still on the
// floor, which ends at x = 20. The step numbers of the enter and the exit are noted to check that
// the stays fill the gap without a hole.
TEST_F(RollingBall, PassesThroughTheVolumeWithOneEnterStaysAndOneExit) {
  Counts counts;
  int enterStep = -1;
  int exitStep = -1;
  for (int i = 0; i < 150; ++i) {
    scene.Step(kStep);
    // The counts are running totals, so comparing with the value before this step tells whether
    // the enter or exit happened in it.
    const Counts before = counts;
    counts = CountFor(scene.Events(), volume, ball, counts);
    if (counts.enter > before.enter) enterStep = i;
    if (counts.exit > before.exit) exitStep = i;
    for (const PhysicsEvent& e : scene.Events()) {
      if (e.pair.trigger) {
        EXPECT_TRUE(e.contacts.empty());
        // The ball's body may be on either side of the event, because the sides follow the
        // collider ids. The volume has no body to name.
        EXPECT_EQ(e.bodyB.value == body.value || e.bodyA.value == body.value, true)
            << "the ball's body is named";
      }
    }
  }
  EXPECT_GT(scene.BodyPosition(body).x, 6.0f) << "the ball rolled past the volume";
  EXPECT_EQ(counts.enter, 1);
  EXPECT_EQ(counts.exit, 1);
  // With an enter at step 37 and an exit at step 62, for example, the steps 38 to 61 give 24
  // stays.
  EXPECT_EQ(counts.stay, exitStep - enterStep - 1) << "a stay on every step in between";
  EXPECT_GT(counts.stay, 5);
}

// The ball starts with its lowest point exactly at the floor's top, y = 0.5 - 0.5. An enter in the
// first step leaves 19 stays in 20 steps; the bound of 18 lets the enter come one step later.
TEST_F(RollingBall, ContactWithTheFloorEntersOnceAndStaysWithPointsAndNormals) {
  Counts counts;
  for (int i = 0; i < 20; ++i) {
    scene.Step(kStep);
    counts = CountFor(scene.Events(), floor, ball, counts);
  }
  EXPECT_EQ(counts.enter, 1);
  EXPECT_EQ(counts.exit, 0);
  EXPECT_GE(counts.stay, 18);
  scene.Step(kStep);
  // Points into the scene's own event list, whose storage later steps reuse, so no Step may come
  // between here and the last use of the pointer.
  const PhysicsEvent* contact = nullptr;
  for (const PhysicsEvent& e : scene.Events()) {
    if (!e.pair.trigger) contact = &e;
  }
  ASSERT_NE(contact, nullptr);
  ASSERT_EQ(contact->pair.a, floor) << "smaller id first";
  ASSERT_FALSE(contact->contacts.empty());
  EXPECT_NEAR(contact->contacts[0].normal.y, -1.0f, 1e-3f)
      << "normal from the ball (b) towards the floor (a)";
  EXPECT_NEAR(contact->contacts[0].point.y, 0.0f, 0.05f);
}

// Ends an overlap in four ways and expects the same answer from each: one exit in the next step,
// no stay beside it, and silence after that.
TEST_F(RollingBall, DisabledOrDestroyedColliderLeavesTheVolume) {
  enum class How { DisableBall, DestroyBall, DisableVolume, DestroyBody };
  for (How how : {How::DisableBall, How::DestroyBall, How::DisableVolume, How::DestroyBody}) {
    // A fresh scene for each way; the fixture's own scene is left unstepped here.
    PhysicsScene s;
    ColliderDef trigger = Box({0, 0, 0}, {4, 4, 4});
    trigger.isTrigger = true;
    const ColliderId v = s.CreateCollider(trigger);
    // Without gravity the ball stays at the centre of the 4 m volume, so the change made below is
    // the only thing that can end the pair.
    const BodyId b = s.CreateBody({.useGravity = false});
    const ColliderId c = s.CreateCollider(Sphere({0, 0, 0}, 0.5f, b));
    s.Step(kStep);
    ASSERT_EQ(CountFor(s.Events(), v, c).enter, 1);
    switch (how) {
      case How::DisableBall: {
        // UpdateCollider takes a whole definition, so the current one is copied and a single field
        // changed; a newly built one would drop the body and the radius.
        ColliderDef def = *s.GetColliderDef(c);
        def.enabled = false;
        s.UpdateCollider(c, def);
        break;
      }
      case How::DestroyBall:
        s.DestroyCollider(c);
        break;
      case How::DisableVolume: {
        // `trigger` still holds the definition the volume was created from, so it can be changed
        // and handed back.
        trigger.enabled = false;
        s.UpdateCollider(v, trigger);
        break;
      }
      case How::DestroyBody:
        // The sphere stays, static, and a static trigger does not touch it.
        s.DestroyBody(b);
        break;
    }
    s.Step(kStep);
    const Counts counts = CountFor(s.Events(), v, c);
    EXPECT_EQ(counts.exit, 1) << static_cast<int>(how);
    EXPECT_EQ(counts.stay, 0) << static_cast<int>(how);
    // The exit is reported once. Nothing else in this scene can touch, so the whole list must be
    // empty, not just this pair's part of it.
    s.Step(kStep);
    EXPECT_TRUE(s.Events().empty()) << static_cast<int>(how);
  }
}

// The box rests on the floor inside the volume and falls asleep within the 6 s. A trigger pair
// must go on reporting although the body no longer moves.
TEST(PhysicsScene, TriggerKeepsReportingABodyAsleepInside) {
  PhysicsScene scene;
  (void)scene.CreateCollider(Box({0, -0.5f, 0}, {10, 1, 10}));
  ColliderDef trigger = Box({0, 0.5f, 0}, {2, 2, 2});
  trigger.isTrigger = true;
  const ColliderId volume = scene.CreateCollider(trigger);
  const BodyId body = scene.CreateBody({.position = {0, 0.5f, 0}});
  const ColliderId box = scene.CreateCollider(Box({0, 0, 0}, {1, 1, 1}, body));
  Counts counts;
  for (int i = 0; i < 300; ++i) {
    scene.Step(kStep);
    counts = CountFor(scene.Events(), volume, box, counts);
  }
  EXPECT_TRUE(scene.IsSleeping(body));
  EXPECT_EQ(counts.enter, 1);
  EXPECT_EQ(counts.exit, 0);
  // One event per step: the enter takes the first of the 300 steps, which leaves 299 stays. A step
  // skipped once the body sleeps would show up here.
  EXPECT_EQ(counts.stay, 299);
  // Even a zero force counts as a touch, and the body is awake at once, without a Step in between.
  scene.AddForce(body, {0, 0, 0});
  EXPECT_FALSE(scene.IsSleeping(body)) << "a force wakes the body";
}

// One second of free fall. The exact drop is 4.905 m; updating velocity before position in 50
// steps gives about 5.003 m, which the 0.15 tolerance allows. The speed is 50 * 0.02 * 9.81, so
// there is little room for damping.
TEST(PhysicsScene, FallingBodyFallsUnderGravity) {
  PhysicsScene scene;
  const BodyId body = scene.CreateBody({.position = {0, 10, 0}});
  (void)scene.CreateCollider(Sphere({0, 0, 0}, 0.5f, body));
  for (int i = 0; i < 50; ++i) scene.Step(kStep);
  EXPECT_NEAR(scene.BodyPosition(body).y, 10 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(scene.Velocity(body).y, -9.81f, 0.05f);
}

// The first event of the pair in that phase, if any.
std::optional<PhysicsEvent> EventOf(const std::vector<PhysicsEvent>& events, ColliderId a, ColliderId b,
                                    ContactPhase phase) {
  // The ids must be in the event's own order, so callers pass the collider created first as `a`;
  // swapped ids find nothing. The event is returned as a copy, so its velocity can still be read
  // after further steps.
  for (const PhysicsEvent& e : events) {
    if (e.pair.a == a && e.pair.b == b && e.phase == phase) return e;
  }
  return std::nullopt;
}

// The enter event has to carry the speed of approach, before the contact stops the body. The
// expected speeds are sqrt(2 * 9.81 * height): about 1.40, 3.13, 6.26 and 12.91 m/s for the four
// heights, each within one step of gravity, 0.196 m/s.
TEST(PhysicsScene, ALandingReadsTheSpeedOfItsFallAndRestingStaysReadStill) {
  constexpr float kGravity = 9.81f;
  for (ShapeType shape : {ShapeType::Box, ShapeType::Sphere}) {
    for (float height : {0.1f, 0.5f, 2.0f, 8.5f}) {
      const std::string label =
          (shape == ShapeType::Box ? "box from " : "ball from ") + std::to_string(height);
      PhysicsScene scene;
      const ColliderId floor = scene.CreateCollider(Box({0, -0.5f, 0}, {10, 1, 10}));
      // The unit box and ball hang with their lowest point `height` above the floor.
      const BodyId body = scene.CreateBody({.position = {0, 0.5f + height, 0}});
      // Size and radius are left to their defaults. The drop height holds only if these are an
      // edge of 1 and a radius of 0.5.
      const ColliderId falling = scene.CreateCollider({.shape = shape, .body = body});
      std::optional<PhysicsEvent> landing;
      // Stops at the landing, so `landing` keeps the first enter. The longest fall, 8.5 m, takes
      // about 1.32 s or 66 steps, well inside the limit of 200.
      for (int i = 0; i < 200 && !landing; ++i) {
        scene.Step(kStep);
        landing = EventOf(scene.Events(), floor, falling, ContactPhase::Enter);
      }
      ASSERT_TRUE(landing.has_value()) << label;
      // The floor is `a`: its velocity minus the falling body's points up.
      // Fixed steps land up to one step of gravity off the exact speed.
      EXPECT_NEAR(landing->relativeVelocity.y, std::sqrt(2 * kGravity * height), kGravity * kStep) << label;
      EXPECT_NEAR(landing->relativeVelocity.x, 0, 1e-3f) << label;
      EXPECT_NEAR(landing->relativeVelocity.z, 0, 1e-3f) << label;
      std::optional<PhysicsEvent> stay;
      for (int i = 0; i < 40; ++i) {
        scene.Step(kStep);
        // Overwritten in each step, also with nothing, so the check below reads the 40th step
        // alone. The body must still be awake then, because a pair that sleeps on a static floor
        // gives no stay.
        stay = EventOf(scene.Events(), floor, falling, ContactPhase::Stay);
      }
      ASSERT_TRUE(stay.has_value()) << label;
      EXPECT_LT(Magnitude(stay->relativeVelocity), 0.05f) << "at rest: " << label;
    }
  }
}

// The pusher's front is at x = 0.5 and the ball's near side at 1.5. At 0.04 m a step the gap of 1
// m closes after about 25 steps, half of what the loop allows.
TEST(PhysicsScene, AKinematicMoveStrikesWithItsOwnSpeed) {
  PhysicsScene scene;
  const BodyId pusher = scene.CreateBody({.type = BodyType::Kinematic});
  const ColliderId face = scene.CreateCollider(Box({0, 0, 0}, {1, 1, 1}, pusher));
  const BodyId ball = scene.CreateBody({.position = {2, 0, 0}, .useGravity = false});
  const ColliderId struck = scene.CreateCollider(Sphere({0, 0, 0}, 0.5f, ball));
  std::optional<PhysicsEvent> hit;
  for (int i = 1; i <= 50 && !hit; ++i) {
    // The target is an absolute position, renewed before each step. Moving 0.04 m in 0.02 s is
    // what gives the pusher its 2 m/s.
    scene.MoveBody(pusher, {i * 2 * kStep, 0, 0}, {1, 0, 0, 0});
    scene.Step(kStep);
    hit = EventOf(scene.Events(), face, struck, ContactPhase::Enter);
  }
  ASSERT_TRUE(hit.has_value());
  // Positive because the pusher was created first and is `a`: its velocity minus the ball's.
  EXPECT_NEAR(hit->relativeVelocity.x, 2, 0.01f) << "the pusher's 2 m/s against a ball at rest";
  EXPECT_GT(scene.Velocity(ball).x, 1) << "and the ball was pushed";
}

// One push of 10 followed by one step. The mass is 2 and not 1, so that modes which divide by mass
// give other results than those which do not: 10 * 0.02 / 2 = 0.1, 10 * 0.02 = 0.2, 10 / 2 = 5,
// and 10 unchanged.
TEST(PhysicsScene, ForceModes) {
  struct Case {
    ForceMode mode;
    float mass;
    float expectedVelocity;
  };
  const Case cases[] = {
      {ForceMode::Force, 2, 10 * kStep / 2},
      {ForceMode::Acceleration, 2, 10 * kStep},
      {ForceMode::Impulse, 2, 5},
      {ForceMode::VelocityChange, 2, 10},
  };
  for (const Case& c : cases) {
    PhysicsScene scene;
    const BodyId body = scene.CreateBody({.mass = c.mass, .useGravity = false});
    (void)scene.CreateCollider(Sphere({0, 0, 0}, 0.5f, body));
    scene.AddForce(body, {10, 0, 0}, c.mode);
    scene.Step(kStep);
    // The tolerance of 1e-4 leaves no room for default damping: losing a thousandth of the 10 m/s
    // would already fail.
    EXPECT_NEAR(scene.Velocity(body).x, c.expectedVelocity, 1e-4f) << static_cast<int>(c.mode);
  }
}

// The platform's top is at 0.1 and the crate's half height is 0.5, so the crate starts at rest at
// 0.6. After some steps to settle, the platform rises 1 m in 1 s, and the crate has to end at 1.6.
TEST(PhysicsScene, KinematicPlatformCarriesWhatRestsOnIt) {
  PhysicsScene scene;
  const BodyId platform = scene.CreateBody({.type = BodyType::Kinematic});
  (void)scene.CreateCollider(Box({0, 0, 0}, {4, 0.2f, 4}, platform));
  const BodyId crate = scene.CreateBody({.position = {0, 0.6f, 0}});
  (void)scene.CreateCollider(Box({0, 0, 0}, {1, 1, 1}, crate));
  for (int i = 0; i < 30; ++i) scene.Step(kStep);
  for (int i = 1; i <= 50; ++i) {
    scene.MoveBody(platform, {0, i * 0.02f, 0}, {1, 0, 0, 0});
    scene.Step(kStep);
  }
  EXPECT_NEAR(scene.BodyPosition(platform).y, 1.0f, 1e-5f);
  EXPECT_NEAR(scene.Velocity(platform).y, 1.0f, 1e-3f)
      << "a kinematic move has the velocity that takes it there";
  EXPECT_NEAR(scene.BodyPosition(crate).y, 1.6f, 0.05f) << "the crate rode up";
}

// The ball crosses an edge between cells at each metre and a diagonal inside each cell. The
// surface is flat, so any upward speed comes from a contact with an edge that should not be felt.
// The strip ends at x = 18; 4 s at 3 m/s reach about 12.
TEST(PhysicsScene, RollingOverATriangleMeshDoesNotBumpOnInnerEdges) {
  PhysicsScene scene;
  ColliderDef floor{.shape = ShapeType::Mesh};
  const int n = 20;
  // The vertices lie in two rows of n + 1 = 21: indices 0 to 20 at z = -1, then 21 to 41 at z = 1.
  for (int z = 0; z <= 1; ++z) {
    for (int x = 0; x <= n; ++x) floor.vertices.push_back({x - 2.0f, 0, z * 2.0f - 1});
  }
  for (int x = 0; x < n; ++x) {
    // Corners of one cell: a and b in the first row, c and d opposite them in the second. Cell 0
    // gives 0, 1, 21, 22 and the triangles (0, 21, 1) and (1, 21, 22), both wound so that they
    // face up.
    const uint32_t a = x, b = x + 1, c = n + 1 + x, d = n + 2 + x;
    floor.indices.insert(floor.indices.end(), {a, c, b, b, c, d});
  }
  (void)scene.CreateCollider(floor);
  const BodyId body =
      scene.CreateBody({.position = {0, 0.5f, 0}, .velocity = {3, 0, 0}, .angularVelocity = {0, 0, -6}});
  (void)scene.CreateCollider(Sphere({0, 0, 0}, 0.5f, body));
  float highest = 0;
  for (int i = 0; i < 200; ++i) {
    scene.Step(kStep);
    highest = std::max(highest, scene.Velocity(body).y);
  }
  EXPECT_GT(scene.BodyPosition(body).x, 10.0f);
  EXPECT_LT(highest, 0.05f) << "no hop at the triangle edges";
}

// At 200 m/s the ball moves 4 m in a step. Checked at the ends of steps alone, it would be at x =
// 4 and then at 8, and the wall of 0.05 m at x = 5 would be missed.
TEST(PhysicsScene, ContinuousDetectionStopsAFastBallAtAThinWall) {
  for (CollisionDetectionMode mode :
       {CollisionDetectionMode::Continuous, CollisionDetectionMode::ContinuousDynamic}) {
    PhysicsScene scene;
    (void)scene.CreateCollider(Box({5, 0, 0}, {0.05f, 4, 4}));
    const BodyId body =
        scene.CreateBody({.velocity = {200, 0, 0}, .useGravity = false, .collisionDetectionMode = mode});
    (void)scene.CreateCollider(Sphere({0, 0, 0}, 0.1f, body));
    for (int i = 0; i < 10; ++i) scene.Step(kStep);
    EXPECT_LT(scene.BodyPosition(body).x, 5.0f) << static_cast<int>(mode);
  }
}

// Runs the same fall with the pair of layers allowed and ignored. The ball comes to rest at 0.5 or
// is far below the floor after 1.2 s, so the sign of y tells the two apart.
TEST(PhysicsScene, IgnoredLayersFallThroughEachOther) {
  for (bool ignore : {false, true}) {
    PhysicsScene scene;
    ColliderDef floor = Box({0, -0.5f, 0}, {10, 1, 10});
    floor.layer = 8;
    (void)scene.CreateCollider(floor);
    // The ball gets its layer through its body; the floor has no body and carries the layer
    // itself.
    const BodyId body = scene.CreateBody({.position = {0, 1, 0}, .layer = 9});
    (void)scene.CreateCollider(Sphere({0, 0, 0}, 0.5f, body));
    // Set after both colliders exist, so the rule has to reach colliders already in the scene.
    scene.layers().IgnoreLayerCollision(8, 9, ignore);
    for (int i = 0; i < 60; ++i) scene.Step(kStep);
    EXPECT_EQ(scene.BodyPosition(body).y < 0, ignore);
  }
}

// Both cases use bounciness 1 and differ in the ball's combine mode alone. The floor keeps its
// default material, whose bounciness must be low for the minimum to stop the bounce. The fall of
// 1.5 m ends at about 5.4 m/s, so an upward speed of 2 separates a bounce from a dead landing.
TEST(PhysicsScene, BouncinessCombines) {
  struct Case {
    float bounciness;
    PhysicMaterialCombine combine;
    bool bounces;
  };
  const Case cases[] = {{1, PhysicMaterialCombine::Maximum, true},
                        {1, PhysicMaterialCombine::Minimum, false}};
  for (const Case& c : cases) {
    PhysicsScene scene;
    (void)scene.CreateCollider(Box({0, -0.5f, 0}, {10, 1, 10}));
    const BodyId body = scene.CreateBody({.position = {0, 2, 0}});
    ColliderDef ball = Sphere({0, 0, 0}, 0.5f, body);
    ball.material.bounciness = c.bounciness;
    ball.material.bounceCombine = c.combine;
    (void)scene.CreateCollider(ball);
    float up = 0;
    for (int i = 0; i < 60; ++i) {
      scene.Step(kStep);
      up = std::max(up, scene.Velocity(body).y);
    }
    EXPECT_EQ(up > 2.0f, c.bounces) << static_cast<int>(c.combine);
  }
}

// Drops a leaning pile of 12 boxes and balls, twice, from nothing. Their many contacts make the
// result sensitive to any step that depends on memory addresses or leftover state.
TEST(PhysicsScene, SameSceneSteppedTwiceGivesTheSameHash) {
  auto run = [] {
    PhysicsScene scene;
    (void)scene.CreateCollider(Box({0, -0.5f, 0}, {20, 1, 20}));
    for (int i = 0; i < 12; ++i) {
      const BodyId body = scene.CreateBody({.position = {(i % 3) * 0.3f, 1.0f + i * 1.1f, (i % 2) * 0.2f}});
      (void)scene.CreateCollider(i % 2 == 0 ? Box({0, 0, 0}, {1, 1, 1}, body)
                                            : Sphere({0, 0, 0}, 0.5f, body));
    }
    for (int i = 0; i < 200; ++i) scene.Step(kStep);
    return scene.Hash();
  };
  const uint64_t first = run();
  // The hash is printed and not compared with a constant, so a change that gives other motion but
  // stays repeatable passes. The cast fits the format where uint64_t is a different type.
  std::printf("physics world hash %016llx\n", static_cast<unsigned long long>(first));
  EXPECT_EQ(first, run());
}

// Two colliders on one body keep their own ids in queries, while the hit names the shared body.
// The body is at z = 5 and both shapes reach 0.5 towards the ray, hence the distance of 4.5.
TEST(PhysicsScene, ChildCollidersOfABodyAreToldApart) {
  PhysicsScene scene;
  const BodyId body = scene.CreateBody({.type = BodyType::Kinematic, .position = {0, 0, 5}});
  const ColliderId left = scene.CreateCollider(Box({-2, 0, 0}, {1, 1, 1}, body));
  const ColliderId right = scene.CreateCollider(Sphere({2, 0, 0}, 0.5f, body));
  for (auto [x, expected] : {std::pair{-2.0f, left}, std::pair{2.0f, right}}) {
    const auto hit = scene.Raycast({x, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value()) << x;
    EXPECT_EQ(hit->collider, expected);
    EXPECT_EQ(hit->body, body);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_EQ(scene.OverlapSphere({x, 0, 5}, 0.1f), std::vector<ColliderId>{expected});
  }
  // Bounds are in world space and extents are half sizes, so the ball of radius 0.5 gives 0.5.
  const Bounds bounds = scene.ColliderBounds(right);
  EXPECT_NEAR(bounds.center.x, 2, 1e-4f);
  EXPECT_NEAR(bounds.extents.x, 0.5f, 1e-4f);
}

// The points of each step go to the pair they belong to, step after step,
// while the lists that hold them are reused.
TEST(PhysicsScene, EachChildOfARestingBodyGetsItsOwnPointsEveryStep) {
  PhysicsScene scene;
  const ColliderId floor = scene.CreateCollider(Box({0, -0.5f, 0}, {10, 1, 10}));
  const BodyId body = scene.CreateBody({.position = {0, 0.5f, 0}});
  const ColliderId left = scene.CreateCollider(Box({-1, 0, 0}, {1, 1, 1}, body));
  const ColliderId right = scene.CreateCollider(Box({1, 0, 0}, {1, 1, 1}, body));
  for (int i = 0; i < 30; ++i) scene.Step(kStep);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // Keeps the body awake: once it slept, its contacts with the static floor would stop giving
    // stays and `seen` would drop to 0.
    scene.WakeUp(body);
    scene.Step(kStep);
    int seen = 0;
    for (const PhysicsEvent& e : scene.Events()) {
      // Enter and exit events are skipped, so the count of 2 below also proves that neither child
      // lost and regained its contact.
      if (e.pair.a != floor || e.phase != ContactPhase::Stay) continue;
      ASSERT_TRUE(e.pair.b == left || e.pair.b == right);
      const float x = e.pair.b == left ? -1.0f : 1.0f;
      ASSERT_FALSE(e.contacts.empty());
      for (const ContactPoint& p : e.contacts) {
        // Half the box width plus 0.01. Points that belong to the other child are at least 1.5
        // away from this centre and would fail.
        EXPECT_NEAR(p.point.x, x, 0.51f);
        EXPECT_NEAR(p.point.y, 0, 0.01f);
      }
      ++seen;
    }
    EXPECT_EQ(seen, 2);
  }
}

// Three targets in a row on the Z axis: a box from 1.5 to 2.5, a trigger box from 3.5 to 4.5 and a
// ball from 5.5 to 6.5. The ball alone is on layer 8. The gaps of 1 m are what the distances in
// the tests are chosen by.
struct Rays : ::testing::Test {
  PhysicsScene scene;
  ColliderId near = scene.CreateCollider(Box({0, 0, 2}, {1, 1, 1}));
  ColliderId volume = [&] {
    ColliderDef def = Box({0, 0, 4}, {1, 1, 1});
    def.isTrigger = true;
    return scene.CreateCollider(def);
  }();
  ColliderId far = [&] {
    ColliderDef def = Sphere({0, 0, 6}, 0.5f);
    def.layer = 8;
    return scene.CreateCollider(def);
  }();
};

// Keeps the order of the hits, so comparing the result with a list checks the order as well.
std::vector<ColliderId> Ids(const std::vector<PhysicsHit>& hits) {
  std::vector<ColliderId> ids;
  for (const PhysicsHit& h : hits) ids.push_back(h.collider);
  return ids;
}

TEST_F(Rays, RaycastAllListsEveryColliderNearestFirst) {
  struct Case {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    std::vector<ColliderId> expected;
  };
  const auto global = QueryTriggerInteraction::UseGlobal;
  // A limit of 3.6 reaches the trigger at 3.5 but not the ball at 5.5. A ray that starts inside a
  // collider leaves that one out, and a zero direction gives an empty result.
  const Case cases[] = {
      {"all", {0, 0, 0}, {0, 0, 1}, kInfinity, kAllLayers, global, {near, volume, far}},
      {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, kInfinity, kAllLayers, global, {near, volume, far}},
      {"from the other side", {0, 0, 10}, {0, 0, -1}, kInfinity, kAllLayers, global, {far, volume, near}},
      {"max distance", {0, 0, 0}, {0, 0, 1}, 3.6f, kAllLayers, global, {near, volume}},
      {"layer mask", {0, 0, 0}, {0, 0, 1}, kInfinity, 1u << 8, global, {far}},
      {"default layers skip layer 2 only",
       {0, 0, 0},
       {0, 0, 1},
       kInfinity,
       kDefaultRaycastLayers,
       global,
       {near, volume, far}},
      {"ignore triggers",
       {0, 0, 0},
       {0, 0, 1},
       kInfinity,
       kAllLayers,
       QueryTriggerInteraction::Ignore,
       {near, far}},
      {"starting inside does not hit", {0, 0, 2}, {0, 0, 1}, kInfinity, kAllLayers, global, {volume, far}},
      {"missing", {5, 0, 0}, {0, 0, 1}, kInfinity, kAllLayers, global, {}},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, kInfinity, kAllLayers, global, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ids(scene.RaycastAll(c.origin, c.direction, c.maxDistance, c.mask, c.triggers)), c.expected)
        << c.name;
    // The single ray takes the same arguments and must agree with the front of the full list, or
    // find nothing when that list is empty.
    const auto single = scene.Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
    EXPECT_EQ(single.has_value(), !c.expected.empty()) << c.name;
    if (single) {
      EXPECT_EQ(single->collider, c.expected.front()) << c.name;
    }
  }
  const auto hits = scene.RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hits[0].point.z, 1.5f, 1e-4f);
  EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-4f);
  EXPECT_NEAR(hits[2].distance, 5.5f, 1e-3f);
}

// The switch governs queries that leave the trigger argument at its default; an explicit Collide
// overrides it.
TEST_F(Rays, GlobalTriggerSwitchApplies) {
  scene.queriesHitTriggers = false;
  EXPECT_EQ(Ids(scene.RaycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<ColliderId>{near, far}));
  EXPECT_EQ(
      Ids(scene.RaycastAll({0, 0, 0}, {0, 0, 1}, kInfinity, kAllLayers, QueryTriggerInteraction::Collide)),
      (std::vector<ColliderId>{near, volume, far}));
}

// The quad faces -Z, so a ray from z = -5 meets its front and one from z = 5 its back.
TEST(PhysicsScene, BackFacesOfMeshesAreHitOnlyWhenSwitchedOn) {
  struct Case {
    bool backfaces;
    float fromZ;
    bool hits;
  };
  const Case cases[] = {{false, -5, true}, {false, 5, false}, {true, -5, true}, {true, 5, true}};
  for (const Case& c : cases) {
    PhysicsScene scene;
    const ColliderId quad = scene.CreateCollider(Quad(0));
    scene.queriesHitBackfaces = c.backfaces;
    // The direction has length 5, yet the distance must come out as 5 and not 1, so it is measured
    // in world units. The point (0.2, 0.3) is off the diagonal that the two triangles share.
    const auto hit = scene.Raycast({0.2f, 0.3f, c.fromZ}, {0, 0, -c.fromZ});
    ASSERT_EQ(hit.has_value(), c.hits) << c.backfaces << " " << c.fromZ;
    if (hit) {
      EXPECT_EQ(hit->collider, quad);
      EXPECT_NEAR(hit->distance, 5, 1e-4f);
      // The product is 5 from both sides, -1 * -5 and 1 * 5, so the normal of a back face has to
      // be turned towards the ray.
      EXPECT_NEAR(hit->normal.z * c.fromZ, 5, 1e-3f) << "the normal faces the ray";
    }
  }
}

TEST_F(Rays, SphereSweeps) {
  const auto hits = scene.SphereCastAll({0, 0, 0}, 0.25f, {0, 0, 1});
  EXPECT_EQ(Ids(hits), (std::vector<ColliderId>{near, volume, far}));
  ASSERT_FALSE(hits.empty());
  // Distance is the travel of the sphere's centre, 1.5 - 0.25, while the point lies on the box's
  // surface.
  EXPECT_NEAR(hits[0].distance, 1.25f, 2e-3f);
  EXPECT_NEAR(hits[0].point.z, 1.5f, 2e-3f);

  // Starting inside the near box: the single sweep skips it, the full sweep
  // lists it first at distance 0.
  const auto single = scene.SphereCast({0, 0, 2}, 0.25f, {0, 0, 1});
  ASSERT_TRUE(single.has_value());
  EXPECT_EQ(single->collider, volume);
  const auto all = scene.SphereCastAll({0, 0, 2}, 0.25f, {0, 0, 1});
  ASSERT_EQ(Ids(all), (std::vector<ColliderId>{near, volume, far}));
  EXPECT_EQ(all[0].distance, 0.0f);
  // A sweep that begins in overlap has no surface to take a normal from, so it reports the
  // reversed sweep direction.
  EXPECT_EQ(all[0].normal, Vector3(0, 0, -1));

  // At x = 0.6 the ray passes 0.1 beside the box, whose side is at 0.5, but the sphere reaches in
  // to 0.35. With a limit of 3.0 its front gets to z = 3.25, short of the trigger at 3.5.
  EXPECT_EQ(Ids(scene.SphereCastAll({0.6f, 0, 0}, 0.25f, {0, 0, 1}, 3.0f)), (std::vector<ColliderId>{near}))
      << "a sweep touches what a ray beside it misses";
  EXPECT_TRUE(scene.RaycastAll({0.6f, 0, 0}, {0, 0, 1}, 3.0f).empty());
}

// The centre z = 3 lies in the gap between 2.5 and 3.5: a radius of 0.6 touches both neighbours,
// 0.4 neither. The lists are compared in order, with the collider created first in front.
TEST_F(Rays, Overlaps) {
  EXPECT_EQ(scene.OverlapSphere({0, 0, 3}, 0.6f), (std::vector<ColliderId>{near, volume}));
  EXPECT_EQ(scene.OverlapSphere({0, 0, 3}, 0.6f, kAllLayers, QueryTriggerInteraction::Ignore),
            (std::vector<ColliderId>{near}));
  EXPECT_TRUE(scene.OverlapSphere({0, 0, 3}, 0.4f).empty());
  EXPECT_EQ(scene.OverlapBox({0, 0, 5}, {0.1f, 0.1f, 1.2f}), (std::vector<ColliderId>{volume, far}));
  EXPECT_EQ(scene.OverlapBox({0, 0, 5}, {0.1f, 0.1f, 1.2f}, {1, 0, 0, 0}, 1u << 8),
            (std::vector<ColliderId>{far}));
}

// A point inside comes back unchanged; one outside is moved to the nearest surface point, such as
// x = 0.5 on the box's side.
TEST_F(Rays, ClosestPoint) {
  EXPECT_EQ(scene.ClosestPoint(near, {0, 0, 2.1f}), Vector3(0, 0, 2.1f)) << "inside";
  const Vector3 p = scene.ClosestPoint(near, {3, 0, 2});
  EXPECT_NEAR(p.x, 0.5f, 1e-5f);
  const Vector3 s = scene.ClosestPoint(far, {0, 5, 6});
  EXPECT_NEAR(s.y, 0.5f, 1e-5f);
}

// The new pose must count for rays at once, without a Step. At scale 4 the box spans x from 8 to
// 12, so the ray at 11.5 hits; at scale 1 it would end at 10.5.
TEST(PhysicsScene, MovedStaticColliderIsFoundWhereItWent) {
  PhysicsScene scene;
  const ColliderId box = scene.CreateCollider(Box({0, 0, 2}, {1, 1, 1}));
  scene.SetColliderPose(box, {10, 0, 2}, {1, 0, 0, 0}, {1, 1, 1});
  EXPECT_FALSE(scene.Raycast({0, 0, 0}, {0, 0, 1}).has_value());
  EXPECT_TRUE(scene.Raycast({10, 0, 0}, {0, 0, 1}).has_value());
  scene.SetColliderPose(box, {10, 0, 2}, {1, 0, 0, 0}, {4, 1, 1});
  EXPECT_TRUE(scene.Raycast({11.5f, 0, 0}, {0, 0, 1}).has_value()) << "scale widens the box";
}

}  // namespace
}  // namespace engine
