#pragma once
/// `PhysicsScene`: the 3D simulation (Bullet underneath), independent of scene
/// objects. Bodies and colliders are created from definition structs and named
/// by ids; the caller steps it with a fixed step and reads the step's sorted
/// events afterwards.
///
/// Model:
/// - A collider is static unless it names a body. The solid colliders of a body
///   form its shape together; its trigger colliders follow it.
/// - Pairs are only ever formed when at least one side belongs to a body. Two
///   solid colliders touch (and push each other) only when one of their bodies
///   is dynamic; a trigger touches any collider of another body, and any
///   collider at all when it belongs to a body itself. Colliders of one body
///   never touch each other. The `layers()` matrix decides the rest, using the
///   layer of the body for its solid colliders and the collider's own layer for
///   triggers.
/// - `Step` runs one fixed step of the given length: drag, kinematic moves,
///   integration under gravity (0, -9.81, 0) by default, collisions, then the
///   touching pairs. A pair touches when some contact point between the two
///   colliders, over all the manifolds of the pair, lies at a distance of at
///   most 1 mm (a resting contact wavers around 0 by float noise, and must not
///   exit and enter again because of it).
///   `Events()` then lists enter, stay and exit events as `TriggerTracker`
///   orders them. Disabling or destroying a collider makes its pairs exit in
///   the next step.
/// - Triggers and kinematic bodies never sleep, so their pairs keep being
///   tested and exit when they part; dynamic bodies sleep as Bullet's
///   defaults allow (slower than 0.8 m/s and 1 rad/s for 2 s, together with
///   all they touch) and wake when anything moves them (a force, a velocity,
///   a pose, a touching awake body); one resting on a solid kinematic body
///   never sleeps, so it rides along as soon as that body moves. A solid
///   pair whose sides all slept through a step (or are static) keeps
///   touching without being tested again and gives no stay until one of
///   them wakes; a trigger's pairs stay every step.
/// - Queries see the scene as the last step left it plus every collider added
///   or moved since. Layer masks filter each collider by its own layer.
///
/// Units are metres, kilograms and seconds; angles of angular velocities are
/// radians per second. Every id of a destroyed object is ignored by every call
/// (getters then return zero values).

#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/bounds.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/collision_matrix.hpp"
#include "engine/physics/physic_material.hpp"
#include "engine/physics/physics_types.hpp"

namespace engine {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  /// World pose of the body's frame; its colliders are placed relative to it.
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  /// m/s.
  Vector3 velocity{0, 0, 0};
  /// rad/s, world axes.
  Vector3 angularVelocity{0, 0, 0};
  /// kg; values below 1e-7 count as 1e-7. Unused by kinematic bodies.
  float mass = 1.0f;
  /// Linear drag in 1/s: each step multiplies the velocity by 1 / (1 + step × drag).
  float drag = 0.0f;
  /// Angular drag in 1/s, applied like `drag` to the angular velocity.
  float angularDrag = 0.05f;
  /// Longest angular velocity the body may reach, rad/s.
  float maxAngularVelocity = 7.0f;
  bool useGravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  /// Layer [0, 32) of the body's solid colliders for the collision matrix.
  int layer = 0;
};

enum class ShapeType { Box, Sphere, Capsule, Mesh };

struct ColliderDef {
  ShapeType shape = ShapeType::Box;
  /// Offset of the shape in its owner's frame, in unscaled local units.
  Vector3 center{0, 0, 0};
  /// Box edge lengths in local units.
  Vector3 size{1, 1, 1};
  /// Sphere and capsule radius in local units.
  float radius = 0.5f;
  /// Capsule length along its axis including both caps, local units.
  float height = 2.0f;
  /// Capsule axis: 0 X, 1 Y, 2 Z.
  int direction = 1;
  /// Mesh triangles: three indices per triangle into `vertices` (local units).
  /// Indices out of range drop their triangle.
  std::vector<Vector3> vertices{};
  std::vector<uint32_t> indices{};
  /// A convex mesh is the convex hull of its vertices. A mesh that belongs to a
  /// body is always its convex hull; a static triangle mesh carries internal
  /// edge information so bodies roll over inner edges smoothly.
  bool convex = false;
  bool isTrigger = false;
  PhysicMaterial material{};
  /// Layer [0, 32) of the collider for queries (and collisions of a trigger).
  int layer = 0;
  /// The body this collider belongs to; none for a static collider.
  BodyId body{};
  /// Pose of the collider's owner: in world space for a static collider,
  /// relative to the body's frame otherwise. `scale` scales the shape along
  /// the owner's axes (sphere radius by the largest, capsule radius by the
  /// larger of the two other axes); its sign is ignored.
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};
  bool enabled = true;
};

/// A dynamic body's pose after a step.
struct BodyPose {
  BodyId body;
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
};

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  [[nodiscard]] BodyId CreateBody(const BodyDef& def);
  /// Destroys the body; its colliders stay, static, where they were.
  void DestroyBody(BodyId body);
  [[nodiscard]] ColliderId CreateCollider(const ColliderDef& def);
  /// Destroys the collider; its pairs exit in the next step.
  void DestroyCollider(ColliderId collider);
  /// Replaces every setting of the collider (shape, flags, material, layer,
  /// body, pose, enabled). Pairs continue while it keeps touching; a collider
  /// that turns disabled or changes its trigger flag exits its pairs.
  void UpdateCollider(ColliderId collider, const ColliderDef& def);
  /// Moves the collider's owner (world pose when static, body-relative
  /// otherwise); cheaper than `UpdateCollider` when only the pose changed.
  void SetColliderPose(ColliderId collider, Vector3 position, Quaternion rotation, Vector3 scale);
  [[nodiscard]] const ColliderDef* GetColliderDef(ColliderId collider) const;
  [[nodiscard]] BodyId ColliderBody(ColliderId collider) const;
  /// World-space box around the enabled collider; empty bounds when disabled.
  [[nodiscard]] Bounds ColliderBounds(ColliderId collider) const;
  /// The point of the collider nearest to `point`; `point` itself when it lies
  /// inside a box, sphere or capsule. Meshes answer with the nearest point of
  /// their surface.
  [[nodiscard]] Vector3 ClosestPoint(ColliderId collider, Vector3 point) const;

  [[nodiscard]] BodyType GetBodyType(BodyId body) const;
  /// Switching between kinematic and dynamic keeps the pose and velocity
  /// (a kinematic body reports the velocity of its last move).
  void SetBodyType(BodyId body, BodyType type);
  [[nodiscard]] Vector3 BodyPosition(BodyId body) const;
  [[nodiscard]] Quaternion BodyRotation(BodyId body) const;
  /// Teleports the body (any type) and wakes it; nothing is carried along and
  /// its velocity is left as it was (a kinematic body's reads zero).
  void SetBodyPose(BodyId body, Vector3 position, Quaternion rotation);
  /// Moves a kinematic body to the pose during the next step, at the velocity
  /// that takes it there, so it pushes and carries dynamic bodies on the way.
  /// Teleports other bodies.
  void MoveBody(BodyId body, Vector3 position, Quaternion rotation);
  [[nodiscard]] Vector3 Velocity(BodyId body) const;
  void SetVelocity(BodyId body, Vector3 velocity);
  [[nodiscard]] Vector3 AngularVelocity(BodyId body) const;
  void SetAngularVelocity(BodyId body, Vector3 angularVelocity);
  [[nodiscard]] float Mass(BodyId body) const;
  void SetMass(BodyId body, float mass);
  void SetDrag(BodyId body, float drag);
  void SetAngularDrag(BodyId body, float angularDrag);
  void SetMaxAngularVelocity(BodyId body, float maxAngularVelocity);
  void SetUseGravity(BodyId body, bool useGravity);
  void SetConstraints(BodyId body, RigidbodyConstraints constraints);
  void SetCollisionDetectionMode(BodyId body, CollisionDetectionMode mode);
  void SetBodyLayer(BodyId body, int layer);
  [[nodiscard]] const BodyDef* GetBodyDef(BodyId body) const;
  /// Centre of mass in world space.
  [[nodiscard]] Vector3 WorldCenterOfMass(BodyId body) const;
  /// Velocity of the body's material at a world point.
  [[nodiscard]] Vector3 PointVelocity(BodyId body, Vector3 worldPoint) const;

  /// Adds a force to a dynamic body (see `ForceMode`) and wakes it. Kinematic
  /// and static bodies ignore forces.
  void AddForce(BodyId body, Vector3 force, ForceMode mode = ForceMode::Force);
  /// As `AddForce`, for torque about world axes (N·m, rad/s², N·m·s, rad/s).
  void AddTorque(BodyId body, Vector3 torque, ForceMode mode = ForceMode::Force);
  /// A force applied at a world point, which also turns the body.
  void AddForceAtPosition(BodyId body, Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void WakeUp(BodyId body);
  /// Puts a dynamic body to sleep until something wakes it.
  void Sleep(BodyId body);
  [[nodiscard]] bool IsSleeping(BodyId body) const;

  /// Runs one step of `step` seconds and gathers its events.
  void Step(float step);
  /// The events of the last step, in `TriggerTracker` order.
  [[nodiscard]] const std::vector<PhysicsEvent>& Events() const { return _events; }
  /// The dynamic bodies awake after the last step, with their poses, in id
  /// order: the only ones that may have moved in it.
  [[nodiscard]] std::span<const BodyPose> MovedBodies() const;
  /// The pairs of `collider` that touched after the last step, sorted.
  [[nodiscard]] std::vector<ColliderPair> TouchingPairs(ColliderId collider) const;
  /// Number of steps run.
  [[nodiscard]] int StepCount() const { return _stepCount; }

  [[nodiscard]] Vector3 gravity() const;
  void SetGravity(Vector3 gravity);
  /// Whether queries report triggers by default (true).
  bool queriesHitTriggers = true;
  /// Whether ray casts report triangles of meshes seen from behind (false).
  bool queriesHitBackfaces = false;
  [[nodiscard]] CollisionMatrix& layers() { return _layers; }
  [[nodiscard]] const CollisionMatrix& layers() const { return _layers; }

  /// Every collider the ray meets within `maxDistance`, one hit per collider
  /// (its first), nearest first; equal distances in collider order. A ray
  /// that starts inside a box, sphere, capsule or convex mesh does not report
  /// it. `direction` need not be unit length; a zero direction hits nothing.
  [[nodiscard]] std::vector<PhysicsHit> RaycastAll(
      Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
      uint32_t layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  /// The nearest hit of `RaycastAll`.
  [[nodiscard]] std::optional<PhysicsHit> Raycast(
      Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
      uint32_t layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  /// Every collider a sphere of `radius` meets moving from `origin` along
  /// `direction` within `maxDistance`, nearest first. Colliders that overlap
  /// the sphere at its start come first with distance 0, point zero and the
  /// normal opposite to `direction`.
  [[nodiscard]] std::vector<PhysicsHit> SphereCastAll(
      Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity,
      uint32_t layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  /// The nearest hit of the sweep among colliders that do not overlap the
  /// sphere at its start.
  [[nodiscard]] std::optional<PhysicsHit> SphereCast(
      Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity,
      uint32_t layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  /// Colliders touching or inside the sphere, in collider order.
  [[nodiscard]] std::vector<ColliderId> OverlapSphere(
      Vector3 center, float radius, uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  /// Colliders touching or inside the box (half sizes, rotation), in collider order.
  [[nodiscard]] std::vector<ColliderId> OverlapBox(
      Vector3 center, Vector3 halfExtents, Quaternion orientation = {1, 0, 0, 0},
      uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

  /// A hash of every body's pose and velocities, in id order: the same
  /// definitions stepped the same way give the same hash.
  [[nodiscard]] uint64_t Hash() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> _impl;
  CollisionMatrix _layers;
  std::vector<PhysicsEvent> _events;
  int _stepCount = 0;
};

}  // namespace engine
