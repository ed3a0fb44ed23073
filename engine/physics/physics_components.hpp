#pragma once
/// The physics components: `Rigidbody`, the `Collider` family, and the
/// `Collision` and `RaycastHit` records handed to game code.
///
/// Fields named as scene files name them are plain members; the physics world
/// applies them to the simulation before every physics step, and every method
/// of these components applies them first, so `rb.isKinematic = false;
/// rb.SetVelocity(v);` works in that order. Before a step a component is
/// applied only when it changed since it was last applied: its transform's
/// `version()` moved (its own pose, scale or parent, or an ancestor's), one
/// of its fields or its object's `layer` differs from the applied value, or
/// a `Rigidbody` it moves with came or went (that applies it at once). The
/// test compares the fields in place, bit for bit (a NaN applied once is not
/// applied again), without building a definition, so an unchanged collider
/// costs the step one comparison; a changed one is rebuilt in the simulation
/// only for what differs. A component reaches the simulation from `OnEnable`
/// to `OnDisable`; a collider with no `Rigidbody` on its object
/// or a parent is static. Transforms are read before every step: a kinematic
/// body moves to its transform's pose during the step (carrying what rests on
/// it), a dynamic body is teleported when its transform was moved by code, and
/// moved static colliders are updated; after the step awake dynamic bodies,
/// and kinematic bodies moved by `MovePosition` or `MoveRotation`, write their
/// pose back to their transforms.

#include <span>
#include <string>
#include <vector>

#include "engine/core/bounds.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physic_material.hpp"
#include "engine/physics/physics_scene.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;

template <>
struct EnumNames<PhysicMaterialCombine> {
  static constexpr std::pair<PhysicMaterialCombine, const char*> values[] = {
      {PhysicMaterialCombine::Average, "Average"},
      {PhysicMaterialCombine::Multiply, "Multiply"},
      {PhysicMaterialCombine::Minimum, "Minimum"},
      {PhysicMaterialCombine::Maximum, "Maximum"}};
};

template <>
struct EnumNames<CollisionDetectionMode> {
  static constexpr std::pair<CollisionDetectionMode, const char*> values[] = {
      {CollisionDetectionMode::Discrete, "Discrete"},
      {CollisionDetectionMode::Continuous, "Continuous"},
      {CollisionDetectionMode::ContinuousDynamic, "ContinuousDynamic"},
      {CollisionDetectionMode::ContinuousSpeculative, "ContinuousSpeculative"}};
};

template <>
struct EnumNames<RigidbodyInterpolation> {
  static constexpr std::pair<RigidbodyInterpolation, const char*> values[] = {
      {RigidbodyInterpolation::None, "None"},
      {RigidbodyInterpolation::Interpolate, "Interpolate"},
      {RigidbodyInterpolation::Extrapolate, "Extrapolate"}};
};

/// One contact point as seen from the component that receives the collision:
/// `normal` points from the other collider towards this one.
struct CollisionContact {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float separation = 0;
  Handle<Collider> thisCollider;
  Handle<Collider> otherCollider;
};

/// What `OnCollisionEnter/Stay/Exit` receive, about the other side. Valid
/// only during the call-back; keep the handles, not the record.
class Collision {
 public:
  /// The other collider (none after it was destroyed).
  Handle<Collider> collider;
  /// The other collider's body, if it has one.
  Handle<Rigidbody> rigidbody;
  /// The other body's object, or the other collider's when it has no body.
  Handle<GameObject> gameObject;
  Handle<Transform> transform;
  /// Empty in exit call-backs.
  std::vector<CollisionContact> contacts;
  /// This side's velocity minus the other side's at the first contact (m/s),
  /// at the moment `PhysicsEvent::relativeVelocity` describes: the impact in
  /// an enter, before the solver resolved it.
  Vector3 relativeVelocity{0, 0, 0};
  /// Total impulse the solver applied to this side in the step (N·s).
  Vector3 impulse{0, 0, 0};

  [[nodiscard]] const CollisionContact& GetContact(int index) const { return contacts.at(index); }
  [[nodiscard]] int contactCount() const { return static_cast<int>(contacts.size()); }
};

/// One hit of a 3D query.
struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  Handle<Collider> collider;
  Handle<Rigidbody> rigidbody;
  Handle<Transform> transform;
};

/// A simulated body. Its colliders are those on its object and on children
/// without a body of their own.
class Rigidbody : public Component {
 public:
  /// kg.
  float mass = 1.0f;
  /// 1/s; see `BodyDef::drag`.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  /// rad/s.
  float maxAngularVelocity = 7.0f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  static void Describe(Fields<Rigidbody>& f);
  ~Rigidbody() override;

  [[nodiscard]] Vector3 velocity();
  void SetVelocity(Vector3 velocity);
  [[nodiscard]] Vector3 angularVelocity();
  void SetAngularVelocity(Vector3 angularVelocity);
  /// The body's pose (the transform's until the body exists).
  [[nodiscard]] Vector3 position();
  [[nodiscard]] Quaternion rotation();
  /// Teleports the body and its transform.
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);
  [[nodiscard]] Vector3 worldCenterOfMass();
  /// Kinematic bodies move there during the next step, pushing and carrying
  /// what is in the way, and their transform shows the pose after that step;
  /// dynamic bodies are teleported. A transform moved by code before the step
  /// takes over from the target.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);
  /// See `PhysicsScene::AddForce`; wakes the body.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void WakeUp();
  void Sleep();
  [[nodiscard]] bool IsSleeping();

  void OnEnable() override;
  void OnDisable() override;

  /// Applies changed fields to the simulation; the body, none while disabled.
  BodyId Apply();
  [[nodiscard]] BodyId bodyId() const { return _body; }

 private:
  friend class PhysicsWorld;
  [[nodiscard]] BodyDef Definition() const;
  /// Whether `Apply` has something to apply (see the top of this file).
  [[nodiscard]] bool Changed() const;
  /// Applies the changed bodies of `list`.
  static void ApplyChanged(std::span<Rigidbody* const> list);
  BodyId _body;
  BodyDef _applied;
  uint64_t _transformVersion = 0;
  PhysicsWorld* _world = nullptr;
  /// Listed for a pose write-back after the next step (`MovePosition`).
  bool _moveQueued = false;
};

/// Base of the 3D colliders. Enabled with the component.
class Collider : public Component {
 public:
  bool isTrigger = false;
  PhysicMaterial material;

  static void Describe(Fields<Collider>& f);
  ~Collider() override;

  /// The body this collider moves with: the first `Rigidbody` on its object
  /// or a parent; none for a static collider.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  /// World-space box around the collider; empty while disabled.
  [[nodiscard]] Bounds bounds();
  /// The point of the collider nearest to `position` (see `PhysicsScene`).
  [[nodiscard]] Vector3 ClosestPoint(Vector3 position);

  void OnEnable() override;
  void OnDisable() override;

  /// Applies changed fields and pose; the collider, none while disabled.
  ColliderId Apply();
  [[nodiscard]] ColliderId colliderId() const { return _collider; }

 protected:
  /// Fills the shape part of the definition.
  virtual void Shape(ColliderDef& def) const = 0;
  /// Whether the shape fields differ from those of `applied`. The default
  /// compares a definition filled by `Shape`; colliders override it to
  /// compare their fields in place.
  [[nodiscard]] virtual bool ShapeChanged(const ColliderDef& applied) const;

 private:
  friend class PhysicsWorld;
  [[nodiscard]] ColliderDef Definition() const;
  /// What the change test reads besides the collider, listed beside it so
  /// that the reads need not wait for one another.
  struct Watch {
    const GameObject* object = nullptr;
    const Transform* transform = nullptr;
  };
  /// Whether `Apply` has something to apply (see the top of this file).
  [[nodiscard]] bool Changed(const Watch& watch) const;
  /// Applies the changed colliders of `list`; `watches` are theirs.
  static void ApplyChanged(std::span<Collider* const> list, std::span<const Watch> watches);
  ColliderId _collider;
  ColliderDef _applied;
  /// `transform().version()` when last applied.
  uint64_t _transformVersion = 0;
  PhysicsWorld* _world = nullptr;
  /// The last `attachedRigidbody()`: while it is on this collider's own
  /// object it is still the answer, found without a search.
  mutable Handle<Rigidbody> _attached;
};

class BoxCollider : public Collider {
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  static void Describe(Fields<BoxCollider>& f);

 protected:
  void Shape(ColliderDef& def) const override;
  [[nodiscard]] bool ShapeChanged(const ColliderDef& applied) const override;
};

class SphereCollider : public Collider {
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  static void Describe(Fields<SphereCollider>& f);

 protected:
  void Shape(ColliderDef& def) const override;
  [[nodiscard]] bool ShapeChanged(const ColliderDef& applied) const override;
};

class CapsuleCollider : public Collider {
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2.0f;
  /// Axis: 0 X, 1 Y, 2 Z.
  int direction = 1;
  static void Describe(Fields<CapsuleCollider>& f);

 protected:
  void Shape(ColliderDef& def) const override;
  [[nodiscard]] bool ShapeChanged(const ColliderDef& applied) const override;
};

/// A triangle mesh, or its convex hull with `convex` (always when it belongs
/// to a body). The mesh is `vertices` and `indices`, or, while those are
/// empty, the primitive named by `mesh`: "Cube", "Quad" or "Plane" (10 × 10 in
/// XZ), in the render module's sizes.
class MeshCollider : public Collider {
 public:
  bool convex = false;
  std::string mesh;
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  static void Describe(Fields<MeshCollider>& f);

 protected:
  void Shape(ColliderDef& def) const override;
  [[nodiscard]] bool ShapeChanged(const ColliderDef& applied) const override;
};

}  // namespace engine
