#pragma once
/// The 2D physics components (`Rigidbody2D`, `Collider2D`, `BoxCollider2D`,
/// `CircleCollider2D`), `RaycastHit2D`, and `Physics2DWorld`, the world system
/// (order 210) that runs them. A 2D collider lies in the XY plane at its
/// object's world z; its rotation is the object's rotation about Z. Fields
/// apply, and moved transforms are read, before every physics step (and
/// before the component's own methods); dynamic bodies write their pose back
/// after it. Colliders without a `Rigidbody2D` on their object or a parent
/// are static.

#include <unordered_map>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/physics/physics_scene_2d.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/world_system.hpp"

namespace engine {

class Collider2D;
class Physics2DWorld;
class Rigidbody2D;
class Transform;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr std::pair<RigidbodyType2D, const char*> values[] = {
      {RigidbodyType2D::Dynamic, "Dynamic"},
      {RigidbodyType2D::Kinematic, "Kinematic"},
      {RigidbodyType2D::Static, "Static"}};
};

struct RaycastHit2D {
  Vector2 point{0, 0};
  Vector2 normal{0, 0};
  float distance = 0;
  float fraction = 0;
  Handle<Collider2D> collider;
  Handle<Rigidbody2D> rigidbody;
  Handle<Transform> transform;
};

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float gravityScale = 1.0f;
  static void Describe(Fields<Rigidbody2D>& f);

  [[nodiscard]] Vector2 velocity();
  void SetVelocity(Vector2 velocity);
  [[nodiscard]] Vector2 position();

  void OnEnable() override;
  void OnDisable() override;
  /// Applies changed fields and a moved transform; the body, none while disabled.
  BodyId Apply();
  [[nodiscard]] BodyId bodyId() const { return _body; }

 private:
  friend class Physics2DWorld;
  BodyId _body;
  RigidbodyType2D _appliedType = RigidbodyType2D::Dynamic;
  uint64_t _transformVersion = 0;
  Physics2DWorld* _world = nullptr;
};

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vector2 offset{0, 0};
  static void Describe(Fields<Collider2D>& f);

  [[nodiscard]] Rigidbody2D* attachedRigidbody() const;
  void OnEnable() override;
  void OnDisable() override;
  /// Applies changed fields and pose; the collider, none while disabled.
  ColliderId Apply();

 protected:
  virtual void Shape(Collider2DDef& def) const = 0;

 private:
  friend class Physics2DWorld;
  [[nodiscard]] Collider2DDef Definition() const;
  ColliderId _collider;
  Collider2DDef _applied;
  Physics2DWorld* _world = nullptr;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};
  static void Describe(Fields<BoxCollider2D>& f);

 protected:
  void Shape(Collider2DDef& def) const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  static void Describe(Fields<CircleCollider2D>& f);

 protected:
  void Shape(Collider2DDef& def) const override;
};

class Physics2DWorld : public WorldSystem {
 public:
  explicit Physics2DWorld(World& world) {}
  ~Physics2DWorld() override;
  void FixedStep(World& world, float step) override;

  [[nodiscard]] PhysicsScene2D& scene() { return _scene; }
  [[nodiscard]] Collider2D* ColliderOf(ColliderId id) const;
  [[nodiscard]] RaycastHit2D ToHit(const PhysicsHit2D& hit) const;
  /// Applies every pending field and transform change.
  void SyncTransforms();

  // Called by the components.
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);

 private:
  PhysicsScene2D _scene;
  std::unordered_map<uint32_t, Handle<Collider2D>> _colliders;
  std::unordered_map<uint32_t, Handle<Rigidbody2D>> _bodies;
  std::vector<Handle<Rigidbody2D>> _bodyList;
  std::vector<Handle<Collider2D>> _colliderList;
};

}  // namespace engine
