#pragma once
/// `PhysicsScene2D`: the 2D simulation in the XY plane (Box2D underneath).
///
/// A 2D collider lies in the plane z = `depth` of its object. Colliders that
/// name no body are static, each on its own static body. Angles are in degrees
/// (counter-clockwise seen from -Z), lengths in metres. Gravity is (0, -9.81).
/// Ids of destroyed objects are ignored by every call.

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/physics_types.hpp"

namespace engine {

struct Body2DDef {
  BodyType type = BodyType::Dynamic;
  Vector2 position{0, 0};
  /// Degrees.
  float rotation = 0;
  float gravityScale = 1;
};

enum class Shape2DType { Box, Circle, Polygon, Edge };

struct Collider2DDef {
  Shape2DType shape = Shape2DType::Box;
  /// Offset of the shape in its owner's frame, local units.
  Vector2 offset{0, 0};
  /// Box edge lengths.
  Vector2 size{1, 1};
  /// Circle radius, scaled by the larger of the owner's X and Y scales.
  float radius = 0.5f;
  /// Polygon outline (any simple polygon, either winding) or edge chain, in
  /// local units. A polygon with fewer than three distinct corners, or an
  /// edge chain with fewer than two points, has no shape.
  std::vector<Vector2> points{};
  bool isTrigger = false;
  int layer = 0;
  /// The body this collider belongs to; none for a static collider.
  BodyId body{};
  /// Owner pose: world when static, relative to the body otherwise.
  Vector2 position{0, 0};
  float rotation = 0;
  Vector2 scale{1, 1};
  /// World z of the collider's plane, for `GetRayIntersectionAll`.
  float depth = 0;
  bool enabled = true;
};

/// One hit of a 2D query. `distance` runs along the query's ray (2D or 3D).
struct PhysicsHit2D {
  ColliderId collider;
  BodyId body{};
  Vector2 point{0, 0};
  Vector2 normal{0, 0};
  float distance = 0;
  /// Share of the query's length at the hit, in [0, 1].
  float fraction = 0;
};

class PhysicsScene2D {
 public:
  PhysicsScene2D();
  ~PhysicsScene2D();
  PhysicsScene2D(const PhysicsScene2D&) = delete;
  PhysicsScene2D& operator=(const PhysicsScene2D&) = delete;

  [[nodiscard]] BodyId CreateBody(const Body2DDef& def);
  /// Destroys the body; its colliders stay, static, where they were.
  void DestroyBody(BodyId body);
  [[nodiscard]] ColliderId CreateCollider(const Collider2DDef& def);
  void DestroyCollider(ColliderId collider);
  void UpdateCollider(ColliderId collider, const Collider2DDef& def);
  [[nodiscard]] const Collider2DDef* GetColliderDef(ColliderId collider) const;
  [[nodiscard]] BodyId ColliderBody(ColliderId collider) const;
  void SetBodyType(BodyId body, BodyType type);
  /// Teleports (dynamic, static) or moves over the next step (kinematic).
  void SetBodyPose(BodyId body, Vector2 position, float rotation);
  [[nodiscard]] Vector2 BodyPosition(BodyId body) const;
  [[nodiscard]] float BodyRotation(BodyId body) const;
  [[nodiscard]] Vector2 Velocity(BodyId body) const;
  void SetVelocity(BodyId body, Vector2 velocity);

  void Step(float step);

  /// Whether queries report triggers (true).
  bool queriesHitTriggers = true;

  /// Every collider the 2D ray from `origin` along `direction` meets within
  /// `distance`, one hit per collider, nearest first (equal distances in
  /// collider order). A ray that starts inside a collider reports it at
  /// distance 0.
  [[nodiscard]] std::vector<PhysicsHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                     float distance = std::numeric_limits<float>::infinity(),
                                                     uint32_t layerMask = kDefaultRaycastLayers) const;
  /// Every collider whose shape contains the point where the 3D ray crosses
  /// the collider's plane, nearest along the ray first. Normals are zero.
  [[nodiscard]] std::vector<PhysicsHit2D> GetRayIntersectionAll(
      Vector3 origin, Vector3 direction, float distance = std::numeric_limits<float>::infinity(),
      uint32_t layerMask = kDefaultRaycastLayers) const;
  /// The first collider, in collider order, that contains the point.
  [[nodiscard]] std::optional<ColliderId> OverlapPoint(Vector2 point, uint32_t layerMask = kAllLayers) const;
  /// Every collider that contains the point, in collider order.
  [[nodiscard]] std::vector<ColliderId> OverlapPointAll(Vector2 point, uint32_t layerMask = kAllLayers) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
