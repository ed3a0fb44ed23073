#pragma once
/// The Bullet side of `PhysicsScene`, shared by its source files. Only
/// engine/physics includes this header.

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/physics/physics_scene.hpp"
#include "engine/physics/trigger_tracker.hpp"

namespace engine {

struct BodyRecord;
struct ColliderRecord;

/// What a Bullet collision object stands for; stored as its user pointer.
/// A body's compound object has `body` set and no `collider`; a static
/// collider or a trigger has `collider` set, and `body` when it follows one.
struct ObjectOwner {
  ColliderRecord* collider = nullptr;
  BodyRecord* body = nullptr;
  int layer = 0;
  /// The collider's `isTrigger`, next to what the pair walks read anyway.
  bool trigger = false;
  /// The collider the whole object stands for: its own, or a body's only
  /// solid collider; none for a compound or an empty body.
  ColliderId single;
  /// The body it moves with; none when static.
  BodyId bodyId;
};

// Records keep the fields that every step reads (id, owner, body type) at
// their front, in one cache line.
struct ColliderRecord {
  ColliderId id;
  ObjectOwner owner;
  ColliderDef def;
  BodyRecord* body = nullptr;
  // Scaled mesh data that Bullet's mesh interface points into.
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::unique_ptr<btTriangleInfoMap> edgeInfo;
  /// Null when the definition gives no usable shape (an empty mesh).
  std::unique_ptr<btCollisionShape> shape;
  /// Shape frame in the owner's space (world for static colliders, body
  /// frame otherwise), the centre offset included.
  btTransform local = btTransform::getIdentity();
  /// Own collision object of a static collider or a trigger; solid colliders
  /// of a body live in its compound instead.
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  /// Index in the body's compound, or -1.
  int childIndex = -1;

  [[nodiscard]] bool Solid() const { return !def.isTrigger; }
  [[nodiscard]] bool Active() const { return def.enabled && shape != nullptr; }
};

struct BodyRecord {
  BodyId id;
  ObjectOwner owner;
  /// Whether the body was awake when the current step began.
  bool awakeBefore = false;
  /// Velocities and centre of mass as the step's tick began (kinematic moves
  /// applied, the solver not yet run): contact velocities are read from these.
  btVector3 linearBefore{0, 0, 0};
  btVector3 angularBefore{0, 0, 0};
  btVector3 centerBefore{0, 0, 0};
  BodyDef def;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::unique_ptr<btRigidBody> rigid;
  /// Every collider that names this body, in id order.
  std::vector<ColliderRecord*> colliders;
  /// The active solid colliders, in compound order.
  std::vector<ColliderRecord*> children;
  Vector3 pendingAngularAcceleration{0, 0, 0};
  /// Frame of the Bullet body in the body's frame. A body with one solid
  /// collider uses that collider's shape directly, placed (and centred) where
  /// the collider is: a compound would drop the contact of a shape that rests
  /// exactly on another, as its child bounds test has no margin.
  btTransform shapeOffset = btTransform::getIdentity();

  /// The body's frame in world space.
  [[nodiscard]] btTransform Frame() const { return rigid->getWorldTransform() * shapeOffset.inverse(); }
};

class FilteringDispatcher : public btCollisionDispatcher {
 public:
  FilteringDispatcher(btCollisionConfiguration* config, const CollisionMatrix* layers)
      : btCollisionDispatcher(config), _layers(layers) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;
  /// The pairing rules of `PhysicsScene` (bodies, triggers, layers).
  [[nodiscard]] bool Pairs(const btCollisionObject* a, const btCollisionObject* b) const;

 private:
  const CollisionMatrix* _layers;
};

/// Bullet's world, with the bounding boxes of only the bodies refreshed by the
/// step (those awake). Every other collision object (static colliders,
/// triggers, colliders that follow a body) gets its box from `PhysicsScene`
/// when it is added or moved, so resting ones cost the step nothing and stay
/// in the broadphase's tree of objects at rest.
///
/// The per-object passes of Bullet's step (boxes, kinematic states, island
/// tags) run over those bodies only, in the order of Bullet's object array,
/// so they do what Bullet's passes over every object do. Static and
/// kinematic objects keep the island tag and companion of an object that
/// joins no island, given when they are added.
class SceneWorld : public btDiscreteDynamicsWorld {
 public:
  SceneWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
             btCollisionConfiguration* config);
  void updateAabbs() override;
  void saveKinematicState(btScalar step) override;
  /// The bodies that may move, in the order of the object array.
  [[nodiscard]] const std::vector<btRigidBody*>& Bodies();
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* object) override;

 private:
  /// Counts the additions and removals, which may reorder the object array.
  uint64_t _changes = 0;
  /// `_changes` when `_bodies` was sorted.
  uint64_t _sortedAt = ~uint64_t{0};
  /// The bodies that may move, in the order of the object array.
  std::vector<btRigidBody*> _bodies;
};

/// One touching pair gathered after a step.
struct TouchRecord {
  ColliderPair pair;
  /// Carried into the next step's list already (its pair was at rest).
  bool carried = false;
  BodyId bodyA;
  BodyId bodyB;
  /// Its points: `count` of `Impl::contacts` from `first`.
  uint32_t first = 0;
  uint32_t count = 0;
  Vector3 relativeVelocity{0, 0, 0};
  Vector3 impulse{0, 0, 0};
};

struct PhysicsScene::Impl {
  explicit Impl(const CollisionMatrix* layers);
  ~Impl();

  btDefaultCollisionConfiguration config;
  FilteringDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SceneWorld world;

  std::map<uint32_t, std::unique_ptr<BodyRecord>> bodies;
  /// The bodies in id order.
  std::vector<BodyRecord*> order;
  /// Dynamic bodies awake after the last step, in id order.
  std::vector<BodyPose> moved;
  std::map<uint32_t, std::unique_ptr<ColliderRecord>> colliders;
  uint32_t nextBody = 1;
  uint32_t nextCollider = 1;
  TriggerTracker tracker;
  std::vector<TouchRecord> lastTouches;
  /// The points of `lastTouches`, each record's together.
  std::vector<ContactPoint> contacts;
  // Storage reused by every step, so that a step at rest allocates nothing.
  std::vector<TouchRecord> touches;
  std::vector<TouchRecord> sortedTouches;
  std::vector<ContactPoint> gathered;
  std::vector<uint32_t> gatheredOwners;
  std::vector<uint32_t> gatheredInto;
  std::vector<std::pair<ColliderPair, uint32_t>> keys;
  std::vector<ColliderPair> quiet;
  std::vector<PairTransition> transitions;
  /// Point lists of past events, kept for the next events.
  std::vector<std::vector<ContactPoint>> spareContacts;

  [[nodiscard]] BodyRecord* Body(BodyId id) const;
  [[nodiscard]] ColliderRecord* Collider(ColliderId id) const;

  void BuildShape(ColliderRecord& c);
  void AddColliderObject(ColliderRecord& c);
  void RemoveColliderObject(ColliderRecord& c);
  /// Re-creates the body's compound and mass properties and re-adds it.
  void RebuildBody(BodyRecord& b);
  void PlaceFollowers(BodyRecord& b);
  void Attach(ColliderRecord& c);
  void Detach(ColliderRecord& c);
  [[nodiscard]] btTransform ShapeWorldTransform(const ColliderRecord& c) const;
  /// The collider behind a contact side: the object's own collider, or the
  /// body child at `childIndex`.
  [[nodiscard]] ColliderRecord* Resolve(const btCollisionObject* object, int childIndex) const;
  /// The pairs touching after a step into `touches` (their points into
  /// `contacts`), sorted, from the manifolds of objects that were awake in
  /// it; the pairs of objects that slept through it (or are static) are moved
  /// over from `lastTouches`, without points, and listed in `quiet`.
  void GatherTouches();
  /// Slept through the last step, or static.
  [[nodiscard]] static bool Idle(const btCollisionObject* object);
  /// Half the extent of the query space from `origin`: long enough to leave
  /// every collider, short enough to keep float precision.
  [[nodiscard]] float QueryLength(const btVector3& origin) const;
  /// Whether a query with these settings reports the collider.
  [[nodiscard]] bool QueryAccepts(const ColliderRecord& c, uint32_t layerMask, bool hitTriggers) const;
  [[nodiscard]] bool QueryMayAccept(const btCollisionObject* object, uint32_t layerMask,
                                    bool hitTriggers) const;
};

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline ObjectOwner* OwnerOf(const btCollisionObject* object) {
  return object == nullptr ? nullptr : static_cast<ObjectOwner*>(object->getUserPointer());
}

}  // namespace engine
