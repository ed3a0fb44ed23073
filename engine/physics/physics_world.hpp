#pragma once
/// `PhysicsWorld`: the world system (order 200) that runs the 3D simulation
/// for the components of physics_components.hpp, and `Physics2DWorld` (order
/// 210) for the 2D ones.
///
/// Each fixed step (`FixedStep`, after the components' FixedUpdate):
///  1. bodies and colliders apply their changed fields and read their
///     transforms (see physics_components.hpp);
///  2. the simulation advances one step of the fixed step's length;
///  3. awake dynamic bodies, and kinematic bodies that `MovePosition` or
///     `MoveRotation` moved, write their pose to their transforms;
///  4. the step's events are gathered, with handles, into one sorted array.
/// Then, in `AfterFixedStep`, the events are delivered in that order:
/// trigger enter, stay and exit call the components' `OnTriggerEnter/Stay/
/// Exit(other)` on both objects, and collisions `OnCollisionEnter/Stay/Exit`,
/// on every component of the collider's object and, when the collider sits on
/// a child of its body, of the body's object too; objects that are inactive or
/// destroyed by then are skipped. A collider that is disabled leaves its pairs
/// in the next step. A collider that is destroyed leaves them at once, during
/// its destruction (end of frame), while the other side can still read it;
/// the sides that still exist are told.
///
/// Queries see the colliders as the last step placed them, plus colliders
/// enabled or disabled since; `SyncTransforms` applies every field and
/// transform change at once. Step 1 and `SyncTransforms` apply only the
/// bodies and colliders that changed (see physics_components.hpp), so a
/// scene of resting colliders costs the step nothing per collider beyond
/// that test.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/physics/physics_scene.hpp"
#include "engine/scene/world_system.hpp"

namespace engine {

class World;

class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  void FixedStep(World& world, float step) override;
  void AfterFixedStep(World& world) override;

  [[nodiscard]] PhysicsScene& scene() { return _scene; }
  [[nodiscard]] const PhysicsScene& scene() const { return _scene; }
  /// Applies every pending field and transform change to the simulation.
  void SyncTransforms();

  /// The component behind an id; none once it is gone.
  [[nodiscard]] Collider* ColliderOf(ColliderId id) const;
  [[nodiscard]] Rigidbody* RigidbodyOf(BodyId id) const;
  [[nodiscard]] RaycastHit ToHit(const PhysicsHit& hit) const;

  // Called by the components.
  BodyId AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  ColliderId AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  /// Writes the body's pose to its transform after the next step.
  void QueueMove(Rigidbody& body);
  /// Drops a component that is deleted while still in the simulation.
  void Unlist(Rigidbody& body);
  void Unlist(Collider& collider);

 private:
  struct Entry {
    Handle<Collider> collider;
    Handle<Rigidbody> rigidbody;
  };
  struct Pending {
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    Entry a;
    Entry b;
    /// Index of its event in the scene's `Events()` of step `step`; none
    /// (no contacts) when negative.
    int event = -1;
    int step = 0;
  };
  void Deliver(const Pending& p) const;
  void Gather();
  void ExitNow(ColliderId id);
  void EraseCollider(Collider& collider);

  World& _world;
  PhysicsScene _scene;
  std::unordered_map<uint32_t, Handle<Collider>> _colliders;
  std::unordered_map<uint32_t, Handle<Rigidbody>> _bodies;
  /// The components in the simulation, in the order they came (their
  /// destructors take them out should they be deleted while listed).
  std::vector<Rigidbody*> _bodyList;
  std::vector<Collider*> _colliderList;
  /// What the change test of each of `_colliderList` reads, at the same places.
  std::vector<Collider::Watch> _colliderWatches;
  std::vector<Pending> _pending;
  /// Storage of the list `AfterFixedStep` delivered last.
  std::vector<Pending> _delivering;
  /// Storage of the contact list `Deliver` filled last.
  mutable std::vector<CollisionContact> _contactStorage;
  /// Bodies to write back after the next step besides the moved dynamic ones.
  std::vector<Handle<Rigidbody>> _moves;
  /// A body or collider left since the maps were last pruned.
  bool _removed = false;
};

}  // namespace engine
