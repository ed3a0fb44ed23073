/*
 * Keeps the records of bodies and colliders, mirrors them into a Bullet world, steps it and turns
 * its contacts into events. BuildShape makes a collider's shape; solid colliders of a body then
 * join its rigid body in RebuildBody, while the others get an object of their own in
 * AddColliderObject. User pointers on objects and shapes lead back to the records, and filters,
 * contact callback and queries depend on them. Step prepares the velocities, runs one Bullet tick,
 * lists the moved bodies and gathers touches, which the tracker turns into transitions. The last
 * step's touches are kept, as exits and resting pairs are read from them.
 */
#include "engine/physics/physics_scene.hpp"

#include <algorithm>
#include <cstring>

#include "engine/physics/bullet_scene.hpp"

namespace engine {

namespace {

// Broadphase groups: static objects only ever pair with objects of a body.
constexpr int kMobileGroup = 1;
constexpr int kStaticGroup = 2;
// Floor for shape sizes, so that a zero scale or size still gives a shape with some volume.
constexpr float kMinExtent = 1e-4f;
// Contact points this close count as touching. Bullet's distance of a body
// resting or rolling on another wavers around 0 by a few millionths of a
// metre; a strict test at 0 would make such a pair exit and enter again.
constexpr float kTouchTolerance = 1e-3f;
// How many manifolds ahead the touching pairs' walk asks for memory.
constexpr int kPrefetch = 6;

// Climbs from the innermost shape outwards. A mesh contact starts at a temporary triangle with no
// user pointer, and the mesh above it holds the record. The cast is unchecked, so a shape's user
// pointer must not hold anything but a ColliderRecord.
const ColliderRecord* ColliderOfWrapper(const btCollisionObjectWrapper* wrap) {
  for (const btCollisionObjectWrapper* w = wrap; w != nullptr; w = w->m_parent) {
    if (void* user = w->getCollisionShape()->getUserPointer())
      return static_cast<const ColliderRecord*>(user);
  }
  const ObjectOwner* owner = OwnerOf(wrap->getCollisionObject());
  return owner == nullptr ? nullptr : owner->collider;
}

// Materials combine per contact point, and points on static triangle meshes
// take the mesh's internal edges into account so balls roll over them.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int, int,
                    const btCollisionObjectWrapper* wrap1, int part1, int index1) {
  // Bullet calls this for objects with the custom material flag, which AddColliderObject and
  // RebuildBody set. It replaces the values Bullet combined from the objects, which for a compound
  // come from its first child alone.
  const ColliderRecord* c0 = ColliderOfWrapper(wrap0);
  const ColliderRecord* c1 = ColliderOfWrapper(wrap1);
  if (c0 != nullptr && c1 != nullptr) {
    const PhysicMaterial& m0 = c0->def.material;
    const PhysicMaterial& m1 = c1->def.material;
    cp.m_combinedFriction =
        CombineMaterialValue(m0.dynamicFriction, m0.frictionCombine, m1.dynamicFriction, m1.frictionCombine);
    cp.m_combinedRestitution =
        CombineMaterialValue(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
  }
  // Edge info exists just for meshes that BuildShape kept as triangles, and a contact on one of
  // these shows a single triangle as its shape.
  if (c1 != nullptr && c1->edgeInfo &&
      wrap1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
    // Kept to tell below whether the adjustment turned the normal.
    const btVector3 before = cp.m_normalWorldOnB;
    btAdjustInternalEdgeContacts(cp, wrap1, wrap0, part1, index1);
    const auto* triangle = static_cast<const btTriangleShape*>(wrap1->getCollisionShape());
    const btTransform& frame = wrap1->getWorldTransform();
    // The cross product is taken in the mesh's frame and its unit vector is then turned into the
    // world.
    const btVector3 face = frame.getBasis() * (triangle->m_vertices1[1] - triangle->m_vertices1[0])
                                                  .cross(triangle->m_vertices1[2] - triangle->m_vertices1[0])
                                                  .normalized();
    // An edge contact turned to the face normal still carries its distance to
    // the edge; the distance that matters is to the face's plane, which the
    // body rests on. Without this the point of the next triangle replaces the
    // resting point and the body drops at every inner edge.
    if (cp.m_normalWorldOnB != before && cp.m_normalWorldOnB.dot(face) > 0.9999f &&
        wrap0->getCollisionShape()->isConvex()) {
      const auto* convex = static_cast<const btConvexShape*>(wrap0->getCollisionShape());
      const btTransform& other = wrap0->getWorldTransform();
      // The point of the convex shape that lies farthest against the normal. The direction is
      // turned into the shape's frame for the search and the result is brought back to the world.
      const btVector3 deepest =
          other(convex->localGetSupportingVertex(other.getBasis().transpose() * -cp.m_normalWorldOnB));
      // Signed height of that point over the triangle's plane, below 0 when it has sunk in.
      const float plane = (deepest - frame(triangle->m_vertices1[0])).dot(cp.m_normalWorldOnB);
      // Lowers the distance but does not raise it: an edge distance of 0.002 with a plane height
      // of -0.001 becomes -0.001.
      if (plane < cp.m_distance1) {
        cp.m_distance1 = plane;
        cp.m_positionWorldOnA = deepest;
        cp.m_positionWorldOnB = deepest - cp.m_normalWorldOnB * plane;
        // Bullet recomputes a kept contact's world points and distance from these local points, so
        // leaving them as they were would undo the change at the next refresh.
        cp.m_localPointA = other.invXform(cp.m_positionWorldOnA);
        cp.m_localPointB = frame.invXform(cp.m_positionWorldOnB);
      }
    }
  }
  return true;
}

// Kinematic bodies count as mobile; a collider without a body does not.
bool IsMobile(const ObjectOwner& owner) {
  return owner.body != nullptr && owner.body->def.type != BodyType::Static;
}

bool IsDynamic(const ObjectOwner& owner) {
  return owner.body != nullptr && owner.body->def.type == BodyType::Dynamic;
}

bool IsTrigger(const ObjectOwner& owner) { return owner.collider != nullptr && owner.trigger; }

// One factor per axis, 0 when frozen and 1 when free. Freezing x and z gives (0, 1, 0), and
// velocities are multiplied by it.
btVector3 Factors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                  RigidbodyConstraints z) {
  return {HasAll(c, x) ? 0.0f : 1.0f, HasAll(c, y) ? 0.0f : 1.0f, HasAll(c, z) ? 0.0f : 1.0f};
}

// Keeps each body's velocities as the tick begins: Bullet has set the
// kinematic velocities of this step's moves, and the solver has not yet
// resolved the contacts.
void BeforeTick(btDynamicsWorld* world, btScalar) {
  // The user info is the Impl that its constructor passed along with this callback. GatherTouches
  // reads the stored values to find the speed at which two colliders met.
  for (BodyRecord* b : static_cast<PhysicsScene::Impl*>(world->getWorldUserInfo())->order) {
    const btRigidBody& rigid = *b->rigid;
    b->linearBefore = rigid.getLinearVelocity();
    b->angularBefore = rigid.getAngularVelocity();
    b->centerBefore = rigid.getCenterOfMassPosition();
  }
}

// Xor, then multiply, one byte at a time. The result depends on the order of the bytes as well as
// on their values, so callers must feed data in a fixed order.
void HashBytes(uint64_t& hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
}

// Copies three components because btVector3 holds a fourth, whose content would otherwise get into
// the hash.
void HashVector(uint64_t& hash, const btVector3& v) {
  const float values[3] = {v.x(), v.y(), v.z()};
  HashBytes(hash, values, sizeof(values));
}

}  // namespace

namespace {

// Bullet's island passes over the bodies only; the rest of the objects hold
// what those passes would give them (`Outside`).
class SceneIslands : public btSimulationIslandManager {
 public:
  explicit SceneIslands(SceneWorld& world) : _world(world) {}

  // Called once as an object enters the world, in place of a visit to each static object in every
  // step.
  static void Outside(btCollisionObject& object) {
    object.setIslandTag(-1);
    object.setCompanionId(-2);
    object.setHitFraction(1);
  }

  // Numbers the movable bodies without gaps for the union-find. Dynamic, kinematic, dynamic get
  // the tags 0, -1 and 1 in a set of two, so a platform does not join the bodies that stand on it
  // into one island.
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    int index = 0;
    for (btRigidBody* b : _world.Bodies()) {
      if (!b->isStaticOrKinematicObject()) b->setIslandTag(index++);
      b->setCompanionId(-1);
      b->setHitFraction(1);
    }
    // Must follow the tagging, since findUnions joins the tags of touching objects.
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  // Walks the same list and skips the same bodies as updateActivationState. That is what makes
  // index match the number each body got there.
  void storeIslandActivationState(btCollisionWorld*) override {
    int index = 0;
    for (btRigidBody* b : _world.Bodies()) {
      if (b->isStaticOrKinematicObject()) {
        b->setIslandTag(-1);
        b->setCompanionId(-2);
        continue;
      }
      // All bodies of one island get the same tag, the root of their set.
      b->setIslandTag(getUnionFind().find(index));
      // Bullet later reads this field as a position in the world's object array. The running index
      // would point at the wrong object as soon as a static one stands before it.
      getUnionFind().getElement(index).m_sz = b->getWorldArrayIndex();
      b->setCompanionId(-1);
      ++index;
    }
  }

 private:
  SceneWorld& _world;
};

}  // namespace

SceneWorld::SceneWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                       btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // Freed by Bullet's destructor the way it frees its own.
  if (m_ownsIslandManager) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
  }
  // Bullet's destructor runs the manager's destructor by hand and releases it with btAlignedFree,
  // so it has to come from btAlignedAlloc and not from a plain new.
  m_islandManager = new (btAlignedAlloc(sizeof(SceneIslands), 16)) SceneIslands(*this);
  m_ownsIslandManager = true;
}

// Gives the non-static bodies, kinematic ones included, in the order of the world's object array.
// The list is rebuilt only after something was added or removed, so the reference is good until
// the next change.
const std::vector<btRigidBody*>& SceneWorld::Bodies() {
  if (_sortedAt != _changes) {
    _sortedAt = _changes;
    _bodies.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) _bodies.push_back(m_nonStaticRigidBodies[i]);
    std::sort(_bodies.begin(), _bodies.end(), [](const btRigidBody* a, const btRigidBody* b) {
      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
  }
  return _bodies;
}

// Gives a moved kinematic body its velocity from the last saved pose and then saves the new one.
// Going over the bodies alone spares a look at each static object.
void SceneWorld::saveKinematicState(btScalar step) {
  for (btRigidBody* body : Bodies()) {
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(step);
  }
}

// The counter must change with each addition and removal, or Bodies() would return a stale list.
void SceneWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  ++_changes;
  SceneIslands::Outside(*body);
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void SceneWorld::removeRigidBody(btRigidBody* body) {
  ++_changes;
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

// Plain objects count as changes too: they share the object array with the bodies.
void SceneWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  ++_changes;
  SceneIslands::Outside(*object);
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

// Removing one object can move another within the array, which changes the order that Bodies()
// sorts by.
void SceneWorld::removeCollisionObject(btCollisionObject* object) {
  ++_changes;
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

// Covers rigid bodies alone. Objects of single colliders must refresh their own bounds when they
// move, as PlaceFollowers and SetColliderPose do.
void SceneWorld::updateAabbs() {
  // In the order of Bullet's own pass (the world's object array, which
  // removals reorder), so the broadphase finds new pairs in the same order.
  for (btRigidBody* body : Bodies()) {
    if (body->isActive()) updateSingleAabb(body);
  }
}

// The rules for which two objects may meet, shared by the narrow phase, the contact response and
// GatherTouches, so that all three agree.
bool FilteringDispatcher::Pairs(const btCollisionObject* a, const btCollisionObject* b) const {
  const ObjectOwner* oa = OwnerOf(a);
  const ObjectOwner* ob = OwnerOf(b);
  if (oa == nullptr || ob == nullptr) return false;
  // A body's trigger does not react to its own body.
  if (oa->body != nullptr && oa->body == ob->body) return false;
  // Two objects that both stay in place have nothing to report, even when one is a trigger.
  if (!IsMobile(*oa) && !IsMobile(*ob)) return false;
  // Without a dynamic side there is nothing to push, so a kinematic platform and a static wall are
  // skipped. A trigger still reports a kinematic body.
  if (!IsTrigger(*oa) && !IsTrigger(*ob) && !IsDynamic(*oa) && !IsDynamic(*ob)) return false;
  return _layers->Collide(oa->layer, ob->layer);
}

// Skips pairs in which both sides sleep. Triggers stay awake, so a body that rests inside one
// keeps being tested.
bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (!a->isActive() && !b->isActive()) return false;
  return Pairs(a, b);
}

// Bullet's own test turns down objects without contact response, so triggers find contacts but
// push nothing.
bool FilteringDispatcher::needsResponse(const btCollisionObject* a, const btCollisionObject* b) {
  return btCollisionDispatcher::needsResponse(a, b) && Pairs(a, b);
}

PhysicsScene::Impl::Impl(const CollisionMatrix* layers)
    : dispatcher(&config, layers), world(&dispatcher, &broadphase, &solver, &config) {
  // A global of Bullet, shared by all scenes. The function keeps no state, so setting it once more
  // for another scene is harmless.
  gContactAddedCallback = OnContactAdded;
  // The last argument asks for the call before the tick, and `this` becomes the world's user info
  // that BeforeTick reads.
  world.setInternalTickCallback(BeforeTick, this, true);
  world.setGravity(btVector3(0, -9.81f, 0));
}

// The world holds plain pointers to these objects, so they leave it before their records are
// freed.
PhysicsScene::Impl::~Impl() {
  for (auto& [id, c] : colliders) {
    if (c->inWorld && c->object) world.removeCollisionObject(c->object.get());
  }
  for (auto& [id, b] : bodies) {
    if (b->rigid->isInWorld()) world.removeRigidBody(b->rigid.get());
  }
}

// Null for an unknown or destroyed id, which the public methods answer by doing nothing or
// returning a neutral value. Ids count upwards and are not used again.
BodyRecord* PhysicsScene::Impl::Body(BodyId id) const {
  auto it = bodies.find(id.value);
  return it == bodies.end() ? nullptr : it->second.get();
}

ColliderRecord* PhysicsScene::Impl::Collider(ColliderId id) const {
  auto it = colliders.find(id.value);
  return it == colliders.end() ? nullptr : it->second.get();
}

// Makes the shape, the local pose and the owner data from c.def. c.body must be settled first, as
// the owner data copies it, and a separate object must be out of the world, as the old shape is
// freed. A mesh without usable data leaves c.shape null.
void PhysicsScene::Impl::BuildShape(ColliderRecord& c) {
  const ColliderDef& d = c.def;
  // The sign of the scale does not matter to a box, sphere or capsule. A box of size (2, 1, 1)
  // with scale (-3, 1, 0) gets half extents of (3, 0.5, 0.0001).
  const Vector3 s = glm::max(glm::abs(d.scale), Vector3(kMinExtent));
  // The shape goes first: a triangle mesh points to the edge info and the mesh array, and the
  // array points into the two vectors.
  c.shape.reset();
  c.edgeInfo.reset();
  c.meshArray.reset();
  c.meshVertices.clear();
  c.meshIndices.clear();
  switch (d.shape) {
    case ShapeType::Box:
      c.shape =
          std::make_unique<btBoxShape>(ToBt(glm::max(glm::abs(d.size) * s * 0.5f, Vector3(kMinExtent))));
      break;
    case ShapeType::Sphere:
      // A sphere cannot be stretched, so the largest scale counts: radius 0.5 with scale (1, 2, 3)
      // gives 1.5.
      c.shape = std::make_unique<btSphereShape>(
          std::max(std::fabs(d.radius) * std::max({s.x, s.y, s.z}), kMinExtent));
      break;
    case ShapeType::Capsule: {
      // 0, 1 and 2 stand for the x, y and z axis; other values go to the nearest of these.
      const int axis = Clamp(d.direction, 0, 2);
      // The radius grows with the larger of the two scales across the capsule's axis.
      const float across =
          axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      const float radius = std::max(std::fabs(d.radius) * across, kMinExtent);
      // The given height includes the caps, while Bullet wants the distance between their centres:
      // height 2 with radius 0.5 leaves 1. A height below twice the radius gives 0, which is a
      // sphere.
      const float length = std::max(std::fabs(d.height) * s[axis] - 2.0f * radius, 0.0f);
      if (axis == 0) c.shape = std::make_unique<btCapsuleShapeX>(radius, length);
      if (axis == 1) c.shape = std::make_unique<btCapsuleShape>(radius, length);
      if (axis == 2) c.shape = std::make_unique<btCapsuleShapeZ>(radius, length);
      break;
    }
    case ShapeType::Mesh: {
      const size_t n = d.vertices.size();
      // Triangles that name a missing vertex are left out, and so are one or two leftover indices
      // at the end.
      for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        if (d.indices[i] >= n || d.indices[i + 1] >= n || d.indices[i + 2] >= n) continue;
        for (size_t k = 0; k < 3; ++k) c.meshIndices.push_back(static_cast<int>(d.indices[i + k]));
      }
      for (const Vector3& v : d.vertices) {
        // Uses the signed scale, so a negative one mirrors the mesh.
        const Vector3 scaled = v * d.scale;
        c.meshVertices.insert(c.meshVertices.end(), {scaled.x, scaled.y, scaled.z});
      }
      // Bullet's triangle mesh is meant for things that stay put, so a mesh on a body becomes a
      // hull, whatever its convex setting. The hull is made from all vertices, including those
      // that no triangle uses.
      if (d.convex || d.body) {
        if (n == 0) break;
        auto hull = std::make_unique<btConvexHullShape>(c.meshVertices.data(), static_cast<int>(n),
                                                        static_cast<int>(3 * sizeof(btScalar)));
        // The margin is added around the hull, so a small one keeps contacts close to the real
        // surface.
        hull->setMargin(0.01f);
        c.shape = std::move(hull);
        break;
      }
      if (c.meshIndices.empty()) break;
      // The array keeps pointers into meshIndices and meshVertices and copies nothing. Both
      // vectors must stay unchanged while the shape lives.
      c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(n), c.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      auto mesh = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
      c.edgeInfo = std::make_unique<btTriangleInfoMap>();
      // The mesh keeps a pointer to this map, which is why the record owns it. The contact
      // callback needs it to smooth inner edges.
      btGenerateInternalEdgeInfo(mesh.get(), c.edgeInfo.get());
      c.shape = std::move(mesh);
      break;
    }
  }
  // ColliderOfWrapper reads this back. It needs a fixed address, which the record has because it
  // is held through a unique_ptr.
  if (c.shape) c.shape->setUserPointer(&c);
  btTransform local;
  local.setOrigin(ToBt(d.position));
  local.setRotation(ToBt(glm::normalize(d.rotation)));
  btTransform offset = btTransform::getIdentity();
  // The centre is scaled and then turned with the collider. Position (1, 0, 0), no rotation,
  // centre (0, 0.5, 0) and scale 2 put the shape at (1, 1, 0).
  offset.setOrigin(ToBt(d.center * d.scale));
  c.local = local * offset;
  // Copied flat into the owner so that filters and GatherTouches need not follow pointers to the
  // records.
  c.owner.collider = &c;
  c.owner.body = c.body;
  c.owner.layer = d.layer;
  c.owner.trigger = d.isTrigger;
  c.owner.single = c.id;
  c.owner.bodyId = c.body != nullptr ? c.body->id : BodyId{};
}

// c.local is relative to the body, or already in world space when there is none.
btTransform PhysicsScene::Impl::ShapeWorldTransform(const ColliderRecord& c) const {
  if (c.body == nullptr) return c.local;
  return c.body->Frame() * c.local;
}

// Gives an object of its own to a collider that is not a solid part of a body, such as a trigger
// or a piece of static scenery. A second call changes nothing, because inWorld is set.
void PhysicsScene::Impl::AddColliderObject(ColliderRecord& c) {
  if (!c.Active() || c.inWorld) return;
  if (c.body != nullptr && c.Solid()) return;  // lives in the body's compound
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.shape.get());
  c.object->setUserPointer(&c.owner);
  c.object->setWorldTransform(ShapeWorldTransform(c));
  c.object->setFriction(c.def.material.dynamicFriction);
  c.object->setRestitution(c.def.material.bounciness);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // On a body the object follows along without being pushed, which is what kinematic means to
  // Bullet.
  flags |= c.body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.def.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  // Triggers stay awake so that a pair with a resting body keeps being tested;
  // solid static colliders sleep so that resting pairs cost nothing.
  c.object->forceActivationState(c.def.isTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  const bool mobile = c.body != nullptr;
  // Both sides must accept each other's group. Static objects accept just the mobile group, so the
  // broadphase makes no pairs between two of them.
  world.addCollisionObject(c.object.get(), mobile ? kMobileGroup : kStaticGroup,
                           mobile ? (kMobileGroup | kStaticGroup) : kMobileGroup);
  c.inWorld = true;
}

// The world lets go of the object before it is freed. Calling this without an object does no harm.
void PhysicsScene::Impl::RemoveColliderObject(ColliderRecord& c) {
  if (c.inWorld && c.object) world.removeCollisionObject(c.object.get());
  c.object.reset();
  c.inWorld = false;
}

// Moves the body's separate objects, such as its triggers, to the body's present pose. It has to
// run after each change of that pose.
void PhysicsScene::Impl::PlaceFollowers(BodyRecord& b) {
  // Every collider of the body is a solid child: none has its own object.
  if (b.colliders.size() == b.children.size()) return;
  for (ColliderRecord* c : b.colliders) {
    if (!c->object) continue;
    c->object->setWorldTransform(ShapeWorldTransform(*c));
    // SceneWorld::updateAabbs does not visit these objects, so the broadphase would keep them at
    // their old place.
    if (c->inWorld) world.updateSingleAabb(c->object.get());
  }
}

// Brings the rigid body in line with b.def and b.colliders. Callers use it when a solid collider,
// the type, the mass or the collision mode changes. The pose and velocity are kept, but a dynamic
// body comes out awake.
void PhysicsScene::Impl::RebuildBody(BodyRecord& b) {
  btRigidBody& rigid = *b.rigid;
  // The world reads shape, flags and groups when a body is added, so it is taken out now and added
  // again at the end.
  if (rigid.isInWorld()) world.removeRigidBody(&rigid);
  // Must be read before shapeOffset changes, since the rigid body's own pose contains the old
  // offset.
  const btTransform frame = b.Frame();
  b.children.clear();
  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
  for (ColliderRecord* c : b.colliders) {
    // The index is the place in b.children and in the compound alike, which is how Resolve gets
    // from a Bullet child to its collider. -1 marks a collider that is not part of the body's
    // shape.
    c->childIndex = -1;
    if (!c->Active() || !c->Solid()) continue;
    c->childIndex = static_cast<int>(b.children.size());
    b.children.push_back(c);
    b.compound->addChildShape(c->local, c->shape.get());
  }
  btCollisionShape* shape = b.compound.get();
  b.shapeOffset = btTransform::getIdentity();
  if (b.children.empty()) shape = b.empty.get();
  // A single child is used directly, without a compound around it. Its offset moves into the rigid
  // body's pose: a child at (0, 1, 0) on a body at (5, 0, 0) puts the rigid body at (5, 1, 0).
  // With several children the centre of mass is the body's origin.
  if (b.children.size() == 1) {
    shape = b.children[0]->shape.get();
    b.shapeOffset = b.children[0]->local;
  }
  rigid.setCollisionShape(shape);
  const btVector3 linear = rigid.getLinearVelocity();
  const btVector3 angular = rigid.getAngularVelocity();
  rigid.setCenterOfMassTransform(frame * b.shapeOffset);
  rigid.setLinearVelocity(linear);
  rigid.setAngularVelocity(angular);

  const BodyDef& d = b.def;
  const bool dynamic = d.type == BodyType::Dynamic;
  btVector3 inertia(1, 1, 1);
  // A mass of 0 would make the body immovable in Bullet, so dynamic bodies get at least a tiny
  // one.
  const float mass = std::max(d.mass, 1e-7f);
  if (b.children.size() == 1) {
    b.children[0]->shape->calculateLocalInertia(mass, inertia);
  } else if (!b.children.empty()) {
    b.compound->calculateLocalInertia(mass, inertia);
  } else {
    // With no shape to derive it from, the inertia is the mass on each axis.
    inertia *= mass;
  }
  // Bullet wants mass 0 for bodies that no force may move.
  rigid.setMassProps(dynamic ? mass : 0.0f, dynamic ? inertia : btVector3(0, 0, 0));
  rigid.updateInertiaTensor();
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (d.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (d.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  // Has to come after setMassProps, which marks a body of mass 0 as static. Replacing all flags
  // here keeps a kinematic body from staying marked that way.
  rigid.setCollisionFlags(flags);
  if (!b.children.empty()) {
    // A stand-by value per object; OnContactAdded sets the real one for each contact from the two
    // colliders.
    rigid.setFriction(b.children[0]->def.material.dynamicFriction);
    rigid.setRestitution(b.children[0]->def.material.bounciness);
  }
  // Step applies drag by itself, so Bullet's damping must not act as well.
  rigid.setDamping(0, 0);
  rigid.setLinearFactor(Factors(d.constraints, RigidbodyConstraints::FreezePositionX,
                                RigidbodyConstraints::FreezePositionY,
                                RigidbodyConstraints::FreezePositionZ));
  rigid.setAngularFactor(Factors(d.constraints, RigidbodyConstraints::FreezeRotationX,
                                 RigidbodyConstraints::FreezeRotationY,
                                 RigidbodyConstraints::FreezeRotationZ));
  // The flag keeps Bullet from putting the world's gravity back when the body is added. The body
  // stores gravity as a force, so the mass has to be set before this.
  if (d.useGravity) {
    rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(world.getGravity());
  } else {
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(btVector3(0, 0, 0));
  }
  // 0 turns continuous detection off. Otherwise half the smallest half extent serves as both
  // radius and threshold: half extents of (1, 0.5, 2) give 0.25, and the sweep starts once a tick
  // moves the body farther than that.
  float sweep = 0;
  if (dynamic && d.collisionDetectionMode != CollisionDetectionMode::Discrete && !b.children.empty()) {
    btVector3 lo;
    btVector3 hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // A sphere well inside the body, so resting contacts never stop its sweep.
    sweep = 0.5f * std::min({half.x(), half.y(), half.z()});
  }
  rigid.setCcdMotionThreshold(sweep);
  rigid.setCcdSweptSphereRadius(sweep);
  // The body's layer decides which objects it meets, while queries go by the layer of each
  // collider.
  b.owner.layer = d.layer;
  // Set just when one collider stands for the whole object. GatherTouches can then name the pair
  // without looking at the points.
  b.owner.single = b.children.size() == 1 ? b.children[0]->id : ColliderId{};
  b.owner.bodyId = b.id;
  const bool empty = b.children.empty();
  // The static flag must be right by now, because Bullet sorts static from other bodies at this
  // call. A body without a shape gets mask 0 and pairs with nothing.
  world.addRigidBody(&rigid, kMobileGroup, empty ? 0 : (kMobileGroup | kStaticGroup));
  if (d.type == BodyType::Dynamic) {
    // Forced, since a normal change of state cannot leave DISABLE_DEACTIVATION, which the body has
    // if it was static or kinematic before.
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.activate(true);
  } else {
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  }
  PlaceFollowers(b);
}

// An id that names no body leaves the collider on its own, as static. The list is kept sorted by
// id so that the order of a compound's children does not depend on when they were attached.
void PhysicsScene::Impl::Attach(ColliderRecord& c) {
  BodyRecord* b = Body(c.def.body);
  c.body = b;
  c.owner.body = b;
  c.owner.bodyId = b != nullptr ? b->id : BodyId{};
  if (b == nullptr) return;
  auto at = std::lower_bound(b->colliders.begin(), b->colliders.end(), &c,
                             [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
  b->colliders.insert(at, &c);
}

// The body's children and the collider's childIndex stay as they are. If it was a solid child, the
// caller must run RebuildBody before the shape is gone.
void PhysicsScene::Impl::Detach(ColliderRecord& c) {
  if (c.body == nullptr) return;
  std::erase(c.body->colliders, &c);
  c.body = nullptr;
  c.owner.body = nullptr;
  c.owner.bodyId = {};
}

// Finds the collider behind a Bullet object. A body with one child needs no index; one with
// several gives null unless the index is valid.
ColliderRecord* PhysicsScene::Impl::Resolve(const btCollisionObject* object, int childIndex) const {
  const ObjectOwner* owner = OwnerOf(object);
  if (owner == nullptr) return nullptr;
  if (owner->collider != nullptr) return owner->collider;
  if (owner->body == nullptr) return nullptr;
  const auto& children = owner->body->children;
  if (childIndex >= 0 && childIndex < static_cast<int>(children.size())) return children[childIndex];
  return children.size() == 1 ? children[0] : nullptr;
}

// Asleep now and when the step began. A body that fell asleep within this step does not count,
// since its contacts may have changed.
bool PhysicsScene::Impl::Idle(const btCollisionObject* object) {
  if (object->isActive()) return false;
  const ObjectOwner* owner = OwnerOf(object);
  return owner == nullptr || owner->body == nullptr || !owner->body->awakeBefore;
}

// Builds three lists from Bullet's manifolds: touches, sorted by pair; contacts, where each touch
// owns the slice that begins at first and has count points; and quiet, the pairs with both sides
// at rest. It relies on lastTouches and on the values stored before the tick, so it runs once per
// step, after the simulation.
void PhysicsScene::Impl::GatherTouches() {
  std::vector<TouchRecord>& previous = lastTouches;
  touches.clear();
  quiet.clear();
  // Points in manifold order, each with the index of its record.
  gathered.clear();
  std::vector<uint32_t>& owners = gatheredOwners;
  owners.clear();
  btCollisionDispatcher& d = dispatcher;
  const int manifolds = d.getNumManifolds();
  touches.reserve(manifolds);
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = d.getManifoldByIndexInternal(m);
    // Manifolds lie apart in memory: ask for a later one's first point and
    // its tail (bodies, point count) ahead of time.
    if (m + kPrefetch < manifolds) {
      const btPersistentManifold* ahead = d.getManifoldByIndexInternal(m + kPrefetch);
      __builtin_prefetch(&ahead->getContactPoint(0));
      __builtin_prefetch(reinterpret_cast<const char*>(ahead + 1) - 56);
      __builtin_prefetch(reinterpret_cast<const char*>(ahead + 1) - 28);
    }
    if (manifold->getNumContacts() == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    // The matrix may have changed since Bullet paired these two.
    if (!dispatcher.Pairs(o0, o1)) continue;
    // Bullet left this manifold as it was: so are its pairs.
    const bool idle = Idle(o0) && Idle(o1);
    // Only the points of a compound tell which of its children they touch;
    // otherwise the objects' owners name the pair.
    struct Side {
      ColliderId id;
      bool trigger = false;
      BodyId body;
      const BodyRecord* record = nullptr;
    };
    const bool whole = !o0->getCollisionShape()->isCompound() && !o1->getCollisionShape()->isCompound();
    auto side = [&](const btCollisionObject* o, int index) {
      if (whole) {
        const ObjectOwner* owner = OwnerOf(o);
        return owner == nullptr ? Side{} : Side{owner->single, owner->trigger, owner->bodyId, owner->body};
      }
      const ColliderRecord* c = Resolve(o, index);
      if (c == nullptr) return Side{};
      return Side{c->id, c->owner.trigger, c->owner.bodyId, c->body};
    };
    // Without compounds all points belong to the same two colliders, so the sides are looked up
    // once per manifold.
    const Side whole0 = whole ? side(o0, -1) : Side{};
    const Side whole1 = whole ? side(o1, -1) : Side{};
    // An unnamed side is one without a collider, and a collider does not touch itself.
    if (whole && (!whole0.id || !whole1.id || whole0.id == whole1.id)) continue;
    const size_t first = touches.size();
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > kTouchTolerance) continue;
      const Side s0 = whole ? whole0 : side(o0, point.m_index0);
      const Side s1 = whole ? whole1 : side(o1, point.m_index1);
      if (!s0.id || !s1.id || s0.id == s1.id) continue;
      // The lower id comes first, so a pair looks the same whichever way round Bullet stores it.
      const bool swap = s1.id < s0.id;
      const Side& a = swap ? s1 : s0;
      const Side& b = swap ? s0 : s1;
      const ColliderPair pair{a.id, b.id, a.trigger || b.trigger};
      if (idle) {
        // A resting pair takes over its record from the last step, found by binary search. One
        // that was not touching then does not start now, and the carried mark lets it through once
        // however many points it has.
        auto it = std::lower_bound(previous.begin(), previous.end(), pair,
                                   [](const TouchRecord& t, const ColliderPair& x) { return t.pair < x; });
        if (it == previous.end() || it->pair != pair || it->carried) continue;
        it->carried = true;
        touches.push_back(*it);
        touches.back().carried = false;
        // The old points are not copied, so the record must claim none. Its impulse and relative
        // velocity remain those of the last step.
        touches.back().count = 0;
        quiet.push_back(pair);
        continue;
      }
      // Points of one manifold mostly belong to one pair: gather them in one record.
      TouchRecord* touch = nullptr;
      // Looks through this manifold's records alone; the same pair from another manifold is joined
      // after the sort.
      for (size_t i = first; i < touches.size(); ++i) {
        if (touches[i].pair == pair) touch = &touches[i];
      }
      if (touch == nullptr) {
        touch = &touches.emplace_back();
        touch->pair = pair;
        touch->bodyA = a.body;
        touch->bodyB = b.body;
      }
      // A trigger pair needs its record but reports no points.
      if (pair.trigger) continue;
      // Bullet's normal lies on object 1 and points towards object 0.
      const btVector3 normal = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
      const btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
      if (touch->count == 0) {
        // The points were found before the tick moved the bodies, so they
        // pair with the velocities and centres of that moment.
        auto velocityAt = [&](const Side& s) {
          if (s.record == nullptr) return btVector3(0, 0, 0);
          // The speed of the centre plus what the spin adds at this point: a spin of 2 about z
          // adds (0, 2, 0) one unit out along x.
          return s.record->linearBefore + s.record->angularBefore.cross(at - s.record->centerBefore);
        };
        // The motion of a as seen from b, taken at the first point of the record.
        touch->relativeVelocity = FromBt(velocityAt(a) - velocityAt(b));
      }
      ++touch->count;
      gathered.push_back({FromBt(at), FromBt(normal), point.getDistance(), point.getAppliedImpulse()});
      // Kept as an index, because touches may move in memory when it grows.
      owners.push_back(static_cast<uint32_t>(touch - touches.data()));
      touch->impulse += FromBt(normal * point.getAppliedImpulse());
    }
  }
  // Sorted by pair, then manifold order; one pair over several manifolds
  // (children of compounds) makes one record, its points in manifold order.
  keys.resize(touches.size());
  // Sorts small keys rather than whole records. The index is part of the key, so equal pairs stay
  // in manifold order.
  for (size_t i = 0; i < touches.size(); ++i) keys[i] = {touches[i].pair, static_cast<uint32_t>(i)};
  std::sort(keys.begin(), keys.end());
  sortedTouches.clear();
  // `into[i]`: the sorted record that record i joins.
  std::vector<uint32_t>& into = gatheredInto;
  into.resize(touches.size());
  for (const auto& [pair, i] : keys) {
    const TouchRecord& from = touches[i];
    if (!sortedTouches.empty() && sortedTouches.back().pair == pair) {
      TouchRecord& joined = sortedTouches.back();
      // The first record with points gives the relative velocity; one without points has none to
      // offer.
      if (joined.count == 0) joined.relativeVelocity = from.relativeVelocity;
      joined.count += from.count;
      joined.impulse += from.impulse;
    } else {
      sortedTouches.push_back(from);
    }
    into[i] = static_cast<uint32_t>(sortedTouches.size() - 1);
  }
  // Lays the slices out one after another: counts of 2, 0 and 3 give starts of 0, 2 and 2. The
  // count goes back to 0 to serve as the write position below, and ends at its full value again.
  uint32_t next = 0;
  for (TouchRecord& t : sortedTouches) {
    t.first = next;
    next += t.count;
    t.count = 0;
  }
  contacts.resize(gathered.size());
  for (size_t p = 0; p < gathered.size(); ++p) {
    TouchRecord& t = sortedTouches[into[owners[p]]];
    // Points keep their manifold order within each slice.
    contacts[t.first + t.count++] = gathered[p];
  }
  // Swapped rather than copied, so both lists keep their memory for the next step.
  std::swap(touches, sortedTouches);
  std::sort(quiet.begin(), quiet.end());
}

PhysicsScene::PhysicsScene() : _impl(std::make_unique<Impl>(&_layers)) {}

PhysicsScene::~PhysicsScene() = default;

BodyId PhysicsScene::CreateBody(const BodyDef& def) {
  auto record = std::make_unique<BodyRecord>();
  // The record lives on the heap, so the pointers to it and to its owner data stay right when it
  // moves into the map.
  BodyRecord& b = *record;
  b.id = BodyId{_impl->nextBody++};
  b.def = def;
  b.empty = std::make_unique<btEmptyShape>();
  // Mass and shape are placeholders until RebuildBody sets the real ones.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.empty.get());
  b.rigid = std::make_unique<btRigidBody>(info);
  b.rigid->setUserPointer(&b.owner);
  b.owner.body = &b;
  btTransform pose;
  pose.setOrigin(ToBt(def.position));
  pose.setRotation(ToBt(glm::normalize(def.rotation)));
  // Set before RebuildBody, which keeps whatever pose it finds.
  b.rigid->setCenterOfMassTransform(pose);
  _impl->RebuildBody(b);
  // Starting velocities in the definition of a static or kinematic body are ignored.
  if (def.type == BodyType::Dynamic) {
    b.rigid->setLinearVelocity(ToBt(def.velocity));
    b.rigid->setAngularVelocity(ToBt(def.angularVelocity));
  }
  _impl->bodies.emplace(b.id.value, std::move(record));
  // Step and BeforeTick walk the bodies in this order, the order of creation.
  _impl->order.push_back(&b);
  return b.id;
}

void PhysicsScene::DestroyBody(BodyId id) {
  BodyRecord* b = _impl->Body(id);
  if (b == nullptr) return;
  const btTransform pose = b->Frame();
  // A copy, because Detach removes entries from the body's own list during the loop.
  const std::vector<ColliderRecord*> attached = b->colliders;
  if (b->rigid->isInWorld()) _impl->world.removeRigidBody(b->rigid.get());
  for (ColliderRecord* c : attached) {
    // The collider stays where it was, now static.
    _impl->RemoveColliderObject(*c);
    const btTransform world = pose * c->local;
    btTransform offset = btTransform::getIdentity();
    offset.setOrigin(ToBt(c->def.center * c->def.scale));
    // The world pose is that of the shape. BuildShape will add the centre again, so it is taken
    // off here: a shape at height 3 with a scaled centre of 1 gives position 2.
    const btTransform owner = world * offset.inverse();
    // Cleared before BuildShape, which goes by it: a mesh that was a hull only because of its body
    // becomes a triangle mesh again.
    c->def.body = BodyId{};
    c->def.position = FromBt(owner.getOrigin());
    c->def.rotation = FromBt(owner.getRotation());
    _impl->Detach(*c);
    _impl->BuildShape(*c);
    _impl->AddColliderObject(*c);
  }
  std::erase(_impl->order, b);
  // MovedBodies would otherwise still name the destroyed body until the next step.
  std::erase_if(_impl->moved, [&](const BodyPose& m) { return m.body == id; });
  // Comes last, as this frees the record that b points to.
  _impl->bodies.erase(id.value);
}

ColliderId PhysicsScene::CreateCollider(const ColliderDef& def) {
  auto record = std::make_unique<ColliderRecord>();
  ColliderRecord& c = *record;
  c.id = ColliderId{_impl->nextCollider++};
  c.def = def;
  _impl->colliders.emplace(c.id.value, std::move(record));
  // Attach has to come before BuildShape, which copies the body into the owner data.
  _impl->Attach(c);
  _impl->BuildShape(c);
  if (c.body != nullptr) {
    if (c.Solid()) _impl->RebuildBody(*c.body);
  }
  // Does nothing for a solid collider of a body, which is already part of the rigid body.
  _impl->AddColliderObject(c);
  return c.id;
}

void PhysicsScene::DestroyCollider(ColliderId id) {
  ColliderRecord* c = _impl->Collider(id);
  if (c == nullptr) return;
  _impl->tracker.Forget(id);
  _impl->RemoveColliderObject(*c);
  // Remembered because Detach clears it.
  BodyRecord* body = c->body;
  _impl->Detach(*c);
  // Happens before the record is erased, since the rigid body still uses its shape.
  if (body != nullptr && c->childIndex >= 0) _impl->RebuildBody(*body);
  _impl->colliders.erase(id.value);
}

// Takes the collider apart and builds it anew, also when it changes bodies. The order matters: old
// object out, detach, new definition, attach, shape, then the bodies concerned.
void PhysicsScene::UpdateCollider(ColliderId id, const ColliderDef& def) {
  ColliderRecord* c = _impl->Collider(id);
  if (c == nullptr) return;
  if (c->def.enabled && !def.enabled) _impl->tracker.Forget(id);
  _impl->RemoveColliderObject(*c);
  BodyRecord* oldBody = c->body;
  // Read before the rebuild, which sets childIndex anew.
  const bool wasChild = c->childIndex >= 0;
  _impl->Detach(*c);
  c->def = def;
  _impl->Attach(*c);
  _impl->BuildShape(*c);
  // The old body has to drop the shape it lost.
  if (oldBody != nullptr && oldBody != c->body && wasChild) _impl->RebuildBody(*oldBody);
  // Needed also when a former child is no longer solid, as it must leave the body's shape.
  if (c->body != nullptr && (wasChild || c->Solid())) _impl->RebuildBody(*c->body);
  _impl->AddColliderObject(*c);
}

void PhysicsScene::SetColliderPose(ColliderId id, Vector3 position, Quaternion rotation, Vector3 scale) {
  ColliderRecord* c = _impl->Collider(id);
  if (c == nullptr) return;
  // A new scale means a new shape, and a solid child's pose is built into its body. Both need the
  // full update; for the rest, moving the object is enough.
  if (scale != c->def.scale || (c->body != nullptr && c->Solid())) {
    ColliderDef def = c->def;
    def.position = position;
    def.rotation = rotation;
    def.scale = scale;
    UpdateCollider(id, def);
    return;
  }
  c->def.position = position;
  c->def.rotation = rotation;
  // The same sum as at the end of BuildShape; the two must stay alike.
  btTransform local;
  local.setOrigin(ToBt(position));
  local.setRotation(ToBt(glm::normalize(rotation)));
  btTransform offset = btTransform::getIdentity();
  offset.setOrigin(ToBt(c->def.center * c->def.scale));
  c->local = local * offset;
  if (c->object) {
    c->object->setWorldTransform(_impl->ShapeWorldTransform(*c));
    if (c->inWorld) _impl->world.updateSingleAabb(c->object.get());
  }
}

// Points into the record, so it must not be used after the collider is destroyed.
const ColliderDef* PhysicsScene::GetColliderDef(ColliderId id) const {
  const ColliderRecord* c = _impl->Collider(id);
  return c == nullptr ? nullptr : &c->def;
}

BodyId PhysicsScene::ColliderBody(ColliderId id) const {
  const ColliderRecord* c = _impl->Collider(id);
  return c == nullptr || c->body == nullptr ? BodyId{} : c->body->id;
}

Bounds PhysicsScene::ColliderBounds(ColliderId id) const {
  const ColliderRecord* c = _impl->Collider(id);
  // An inactive collider may have no shape to measure.
  if (c == nullptr || !c->Active()) return {};
  btVector3 lo;
  btVector3 hi;
  c->shape->getAabb(_impl->ShapeWorldTransform(*c), lo, hi);
  return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

// Works in the shape's frame, which is not scaled, so the nearest point there is the nearest in
// the world. A point inside a box, sphere or capsule comes back as it is, and so does any point
// for an unknown or inactive collider.
Vector3 PhysicsScene::ClosestPoint(ColliderId id, Vector3 point) const {
  const ColliderRecord* c = _impl->Collider(id);
  if (c == nullptr || !c->Active()) return point;
  const btTransform frame = _impl->ShapeWorldTransform(*c);
  const btVector3 local = frame.invXform(ToBt(point));
  btVector3 nearest = local;
  const btCollisionShape* shape = c->shape.get();
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      for (int i = 0; i < 3; ++i) nearest[i] = Clamp(local[i], -half[i], half[i]);
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const float radius = static_cast<const btSphereShape*>(shape)->getRadius();
      // Being longer than the radius also means that the vector is not zero and can be normalized.
      if (local.length() > radius) nearest = local.normalized() * radius;
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      const int axis = capsule->getUpAxis();
      btVector3 core(0, 0, 0);
      // Reduces the capsule to a sphere around the nearest point of its inner segment.
      core[axis] = Clamp(local[axis], -capsule->getHalfHeight(), capsule->getHalfHeight());
      const btVector3 out = local - core;
      if (out.length() > capsule->getRadius()) nearest = core + out.normalized() * capsule->getRadius();
      break;
    }
    default: {
      // Meshes and hulls: the nearest point over the triangles.
      float best = std::numeric_limits<float>::max();
      const std::vector<btScalar>& v = c->meshVertices;
      auto vertex = [&](int i) { return btVector3(v[3 * i], v[3 * i + 1], v[3 * i + 2]); };
      auto consider = [&](const btVector3& a, const btVector3& b, const btVector3& cc) {
        // Closest point on a triangle (Ericson, Real-Time Collision Detection 5.1.5).
        const btVector3 ab = b - a, ac = cc - a, ap = local - a;
        // Rules out corners first, then edges, and takes the face last, so each branch counts on
        // the earlier ones having failed. For the corners (0, 0, 0), (1, 0, 0), (0, 1, 0) and the
        // point (0.25, 0.25, 1): va = 0.5, vb = vc = 0.25, and the result is (0.25, 0.25, 0).
        const float d1 = ab.dot(ap), d2 = ac.dot(ap);
        btVector3 q;
        if (d1 <= 0 && d2 <= 0) {
          q = a;
        } else {
          const btVector3 bp = local - b;
          const float d3 = ab.dot(bp), d4 = ac.dot(bp);
          const btVector3 cp = local - cc;
          const float d5 = ab.dot(cp), d6 = ac.dot(cp);
          const float vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
          if (d3 >= 0 && d4 <= d3) {
            q = b;
          } else if (d6 >= 0 && d5 <= d6) {
            q = cc;
          } else if (vc <= 0 && d1 >= 0 && d3 <= 0) {
            // The share of the way from a to b at which the point stands straight above the edge.
            // The next two branches do the same for the other edges.
            q = a + ab * (d1 / (d1 - d3));
          } else if (vb <= 0 && d2 >= 0 && d6 <= 0) {
            q = a + ac * (d2 / (d2 - d6));
          } else if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
            q = b + (cc - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
          } else {
            const float denom = 1.0f / (va + vb + vc);
            q = a + ab * (vb * denom) + ac * (vc * denom);
          }
        }
        const float dist = (q - local).length2();
        if (dist < best) best = dist, nearest = q;
      };
      const std::vector<int>& idx = c->meshIndices;
      for (size_t i = 0; i + 2 < idx.size(); i += 3)
        consider(vertex(idx[i]), vertex(idx[i + 1]), vertex(idx[i + 2]));
      // A hull given without triangles: each vertex is passed as a triangle of no size, which ends
      // in the first branch and gives the vertex itself.
      if (idx.empty()) {
        for (size_t i = 0; i < v.size() / 3; ++i) consider(vertex(i), vertex(i), vertex(i));
      }
      break;
    }
  }
  return FromBt(frame(nearest));
}

BodyType PhysicsScene::GetBodyType(BodyId id) const {
  const BodyRecord* b = _impl->Body(id);
  return b == nullptr ? BodyType::Static : b->def.type;
}

// Switching rebuilds the body, since mass, flags and sleeping rules differ by type.
void PhysicsScene::SetBodyType(BodyId id, BodyType type) {
  BodyRecord* b = _impl->Body(id);
  if (b == nullptr || b->def.type == type) return;
  const btVector3 velocity = b->rigid->getLinearVelocity();
  const btVector3 angular = b->rigid->getAngularVelocity();
  b->def.type = type;
  _impl->RebuildBody(*b);
  if (type == BodyType::Dynamic) {
    b->rigid->setLinearVelocity(velocity);
    b->rigid->setAngularVelocity(angular);
  }
  // Bullet measures a kinematic body's velocity from this pose. Setting it to the present one
  // keeps an older pose from showing up as a sudden speed.
  b->rigid->setInterpolationWorldTransform(b->rigid->getWorldTransform());
}

// The origin of the body's frame. WorldCenterOfMass gives another point when a single collider
// sits off that origin.
Vector3 PhysicsScene::BodyPosition(BodyId id) const {
  const BodyRecord* b = _impl->Body(id);
  return b == nullptr ? Vector3{0, 0, 0} : FromBt(b->Frame().getOrigin());
}

Quaternion PhysicsScene::BodyRotation(BodyId id) const {
  const BodyRecord* b = _impl->Body(id);
  return b == nullptr ? Quaternion{1, 0, 0, 0} : FromBt(b->Frame().getRotation());
}

// Places the body at once. A dynamic body keeps its velocity, and the others have theirs set to 0.
void PhysicsScene::SetBodyPose(BodyId id, Vector3 position, Quaternion rotation) {
  BodyRecord* b = _impl->Body(id);
  if (b == nullptr) return;
  btTransform pose;
  pose.setOrigin(ToBt(position));
  pose.setRotation(ToBt(glm::normalize(rotation)));
  b->rigid->setCenterOfMassTransform(pose * b->shapeOffset);
  if (b->def.type != BodyType::Dynamic) {
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
  }
  b->rigid->activate(true);
  // Done now, so that queries made before the next step find the body at its new place.
  if (b->rigid->isInWorld()) _impl->world.updateSingleAabb(b->rigid.get());
  _impl->PlaceFollowers(*b);
}

void PhysicsScene::MoveBody(BodyId id, Vector3 position, Quaternion rotation) {
  BodyRecord* b = _impl->Body(id);
  if (b == nullptr) return;
  if (b->def.type != BodyType::Kinematic) {
    SetBodyPose(id, position, rotation);
    return;
  }
  // Bullet derives the kinematic velocity from the last saved pose to this one.
  btTransform pose;
  pose.setOrigin(ToBt(position));
  pose.setRotation(ToBt(glm::normalize(rotation)));
  // Changes just the current pose and leaves the last saved one. The difference becomes the
  // velocity: 0.1 units in a step of 0.02 make 5 per second, which pushes and carries other
  // bodies.
  b->rigid->setWorldTransform(pose * b->shapeOffset);
  if (b->rigid->isInWorld()) _impl->world.updateSingleAabb(b->rigid.get());
  _impl->PlaceFollowers(*b);
}

Vector3 PhysicsScene::Velocity(BodyId id) const {
  const BodyRecord* b = _impl->Body(id);
  return b == nullptr ? Vector3{0, 0, 0} : FromBt(b->rigid->getLinearVelocity());
}

void PhysicsScene::SetVelocity(BodyId id, Vector3 velocity) {
  BodyRecord* b = _impl->Body(id);
  if (b == nullptr || b->def.type != BodyType::Dynamic) return;
  b->rigid->setLinearVelocity(ToBt(velocity));
  // A velocity of 0 does not wake a sleeping body.
  if (velocity != Vector3{0, 0, 0}) b->rigid->activate(true);
}

Vector3 PhysicsScene::AngularVelocity(BodyId id) const {
  const BodyRecord* b = _impl->Body(id);
  return b == nullptr ? Vector3{0, 0, 0} : FromBt(b->rigid->getAngularVelocity());
}

// The speed limit and frozen axes take effect in the next Step, not here, so AngularVelocity may
// return a larger value until then.
void PhysicsScene::SetAngularVelocity(BodyId id, Vector3 angularVelocity) {
  BodyRecord* b = _impl->Body(id);
  if (b == nullptr || b->def.type != BodyType::Dynamic) return;
  b->rigid->setAngularVelocity(ToBt(angularVelocity));
  if (angularVelocity != Vector3{0, 0, 0}) b->rigid->activate(true);
}

// Has the same floor as RebuildBody, so it gives the mass that is really used for a dynamic body.
float PhysicsScene::Mass(BodyId id) const {
  const BodyRecord* b = _impl->Body(id);
  return b == nullptr ? 0.0f : std::max(b->def.mass, 1e-7f);
}

void PhysicsScene::SetMass(BodyId id, float mass) {
  BodyRecord* b = _impl->Body(id);
  if (b == nullptr || b->def.mass == mass) return;
  const btVector3 velocity = b->rigid->getLinearVelocity();
  const btVector3 angular = b->rigid->getAngularVelocity();
  b->def.mass = mass;
  // The inertia depends on the mass and is worked out again there.
  _impl->RebuildBody(*b);
  b->rigid->setLinearVelocity(velocity);
  b->rigid->setAngularVelocity(angular);
}

void PhysicsScene::SetDrag(BodyId id, float drag) {
  // Storing it is enough, as Step reads it from the definition. The same goes for the angular drag
  // and the speed limit.
  if (BodyRecord* b = _impl->Body(id)) b->def.drag = drag;
}

void PhysicsScene::SetAngularDrag(BodyId id, float angularDrag) {
  if (BodyRecord* b = _impl->Body(id)) b->def.angularDrag = angularDrag;
}

void PhysicsScene::SetMaxAngularVelocity(BodyId id, float maxAngularVelocity) {
  if (BodyRecord* b = _impl->Body(id)) b->def.maxAngularVelocity = maxAngularVelocity;
}

// Makes the same change to flag and gravity as RebuildBody, without the cost of a rebuild.
void PhysicsScene::SetUseGravity(BodyId id, bool useGravity) {
  BodyRecord* b = _impl->Body(id);
  if (b == nullptr || b->def.useGravity == useGravity) return;
  b->def.useGravity = useGravity;
  btRigidBody& rigid = *b->rigid;
  if (useGravity) {
    rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(_impl->world.getGravity());
  } else {
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(btVector3(0, 0, 0));
  }
  // A sleeping body would not start to fall, or to float, until something touched it.
  rigid.activate(true);
}

// Speed along an axis frozen here is removed at the start of the next Step.
void PhysicsScene::SetConstraints(BodyId id, RigidbodyConstraints constraints) {
  BodyRecord* b = _impl->Body(id);
  if (b == nullptr) return;
  b->def.constraints = constraints;
  b->rigid->setLinearFactor(Factors(constraints, RigidbodyConstraints::FreezePositionX,
                                    RigidbodyConstraints::FreezePositionY,
                                    RigidbodyConstraints::FreezePositionZ));
  b->rigid->setAngularFactor(Factors(constraints, RigidbodyConstraints::FreezeRotationX,
                                     RigidbodyConstraints::FreezeRotationY,
                                     RigidbodyConstraints::FreezeRotationZ));
}

void PhysicsScene::SetCollisionDetectionMode(BodyId id, CollisionDetectionMode mode) {
  BodyRecord* b = _impl->Body(id);
  if (b == nullptr || b->def.collisionDetectionMode == mode) return;
  const btVector3 velocity = b->rigid->getLinearVelocity();
  const btVector3 angular = b->rigid->getAngularVelocity();
  b->def.collisionDetectionMode = mode;
  // The sweep radius and its threshold are set in the rebuild.
  _impl->RebuildBody(*b);
  b->rigid->setLinearVelocity(velocity);
  b->rigid->setAngularVelocity(angular);
}

// Changes which objects the body meets but leaves the layers of its colliders, which queries use.
// Contacts that already exist are checked again by GatherTouches.
void PhysicsScene::SetBodyLayer(BodyId id, int layer) {
  if (BodyRecord* b = _impl->Body(id)) b->def.layer = b->owner.layer = layer;
}

const BodyDef* PhysicsScene::GetBodyDef(BodyId id) const {
  const BodyRecord* b = _impl->Body(id);
  return b == nullptr ? nullptr : &b->def;
}

Vector3 PhysicsScene::WorldCenterOfMass(BodyId id) const {
  const BodyRecord* b = _impl->Body(id);
  return b == nullptr ? Vector3{0, 0, 0} : FromBt(b->rigid->getCenterOfMassPosition());
}

// Bullet wants the point relative to the centre of mass and adds the part that comes from the
// spin.
Vector3 PhysicsScene::PointVelocity(BodyId id, Vector3 worldPoint) const {
  const BodyRecord* b = _impl->Body(id);
  if (b == nullptr) return {0, 0, 0};
  return FromBt(b->rigid->getVelocityInLocalPoint(ToBt(worldPoint) - b->rigid->getCenterOfMassPosition()));
}

// Force and Acceleration add up until the next step, while Impulse and VelocityChange act at once.
// Multiplying by the mass cancels Bullet's division: a change of 3 on a mass of 2 is an impulse of
// 6, which gives a speed of 3.
void PhysicsScene::AddForce(BodyId id, Vector3 force, ForceMode mode) {
  BodyRecord* b = _impl->Body(id);
  if (b == nullptr || b->def.type != BodyType::Dynamic) return;
  btRigidBody& rigid = *b->rigid;
  const float mass = std::max(b->def.mass, 1e-7f);
  switch (mode) {
    case ForceMode::Force:
      rigid.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      rigid.applyCentralForce(ToBt(force * mass));
      break;
    case ForceMode::Impulse:
      rigid.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      rigid.applyCentralImpulse(ToBt(force * mass));
      break;
  }
  rigid.activate(true);
}

void PhysicsScene::AddTorque(BodyId id, Vector3 torque, ForceMode mode) {
  BodyRecord* b = _impl->Body(id);
  if (b == nullptr || b->def.type != BodyType::Dynamic) return;
  btRigidBody& rigid = *b->rigid;
  switch (mode) {
    case ForceMode::Force:
      rigid.applyTorque(ToBt(torque));
      break;
    case ForceMode::Acceleration:
      // Collected here and turned into velocity in Step, so that the inertia plays no part and no
      // torque has to be derived.
      b->pendingAngularAcceleration += torque;
      break;
    case ForceMode::Impulse:
      rigid.applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      // Set directly for the same reason. The factor is applied by hand, as this path bypasses the
      // torque functions.
      rigid.setAngularVelocity(rigid.getAngularVelocity() + ToBt(torque) * rigid.getAngularFactor());
      break;
  }
  rigid.activate(true);
}

void PhysicsScene::AddForceAtPosition(BodyId id, Vector3 force, Vector3 position, ForceMode mode) {
  BodyRecord* b = _impl->Body(id);
  if (b == nullptr || b->def.type != BodyType::Dynamic) return;
  btRigidBody& rigid = *b->rigid;
  // Measured from the centre of mass, so a force through that centre causes no spin.
  const btVector3 arm = ToBt(position) - rigid.getCenterOfMassPosition();
  const float mass = std::max(b->def.mass, 1e-7f);
  // Two independent choices: instant modes change the velocity now, and mass-free modes are scaled
  // so that the mass cancels in the linear motion.
  const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  const btVector3 f = ToBt(perMass ? force * mass : force);
  if (instant) {
    rigid.applyImpulse(f, arm);
  } else {
    rigid.applyForce(f, arm);
  }
  rigid.activate(true);
}

void PhysicsScene::WakeUp(BodyId id) {
  if (BodyRecord* b = _impl->Body(id)) b->rigid->activate(true);
}

// The speeds are cleared, or the body would go on with them when it wakes.
void PhysicsScene::Sleep(BodyId id) {
  BodyRecord* b = _impl->Body(id);
  if (b == nullptr || b->def.type != BodyType::Dynamic) return;
  b->rigid->setLinearVelocity(btVector3(0, 0, 0));
  b->rigid->setAngularVelocity(btVector3(0, 0, 0));
  b->rigid->setActivationState(ISLAND_SLEEPING);
}

bool PhysicsScene::IsSleeping(BodyId id) const {
  const BodyRecord* b = _impl->Body(id);
  return b != nullptr && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

// Advances the scene by one tick of the given length and rebuilds the event list. Events and moved
// bodies belong to the latest step.
void PhysicsScene::Step(float step) {
  // The contact lists of old events go back to a pool, so that steady contacts do not allocate
  // memory in each step.
  for (PhysicsEvent& e : _events) {
    if (e.contacts.capacity() > 0) _impl->spareContacts.push_back(std::move(e.contacts));
  }
  _events.clear();
  // Also stops a NaN step. The events of the last step are gone by then, but the moved bodies and
  // touches stay.
  if (!(step > 0)) return;
  // Drag, the angular speed limit and angular accelerations act before
  // integration, on awake dynamic bodies only, so that nothing wakes a sleeper.
  for (BodyRecord* b : _impl->order) {
    btRigidBody& rigid = *b->rigid;
    // Noted for each body, asleep or not, as Idle needs it after the tick.
    b->awakeBefore = rigid.isActive();
    if (b->def.type != BodyType::Dynamic || !b->awakeBefore) continue;
    btVector3 angular =
        rigid.getAngularVelocity() + ToBt(b->pendingAngularAcceleration * step) * rigid.getAngularFactor();
    b->pendingAngularAcceleration = {0, 0, 0};
    // Frozen axes keep no velocity, whatever was set on them.
    rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor() /
                            (1.0f + step * std::max(b->def.drag, 0.0f)));
    angular *= rigid.getAngularFactor();
    // Dividing, rather than multiplying by 1 - step * drag, cannot reverse the motion however
    // large the drag: a step of 0.02 with drag 5 leaves 1 / 1.1, about 0.91. Negative drag counts
    // as 0.
    angular /= 1.0f + step * std::max(b->def.angularDrag, 0.0f);
    const float limit = std::max(b->def.maxAngularVelocity, 0.0f);
    // A limit of 0 stops all spin. The length is above 0 here, so normalizing works.
    if (angular.length() > limit) angular = angular.normalized() * limit;
    rigid.setAngularVelocity(angular);
  }
  // With 0 substeps Bullet does exactly one tick of this length, and BeforeTick runs once per
  // Step.
  _impl->world.stepSimulation(step, 0, step);
  // Only dynamic bodies awake after the step moved in it: one that fell
  // asleep in it stopped before moving.
  _impl->moved.clear();
  for (BodyRecord* b : _impl->order) {
    if (b->def.type != BodyType::Dynamic || !b->rigid->isActive()) continue;
    const btTransform frame = b->Frame();
    _impl->moved.push_back({b->id, FromBt(frame.getOrigin()), FromBt(frame.getRotation())});
    // The tick moved just the rigid body, so its triggers are brought after it. Those of a
    // kinematic body already moved in MoveBody.
    _impl->PlaceFollowers(*b);
  }
  ++_stepCount;

  Impl& impl = *_impl;
  impl.GatherTouches();
  // Takes over a used vector to save an allocation. The pairs go in sorted, as touches is.
  std::vector<ColliderPair> pairs = impl.tracker.TakeStorage();
  pairs.reserve(impl.touches.size());
  for (const TouchRecord& t : impl.touches) pairs.push_back(t.pair);
  impl.transitions.clear();
  impl.tracker.Update(std::move(pairs), impl.transitions, impl.quiet);
  // A binary search, which works because both touch lists are sorted by pair.
  auto find = [](std::vector<TouchRecord>& list, const ColliderPair& pair) -> TouchRecord* {
    auto it = std::lower_bound(list.begin(), list.end(), pair,
                               [](const TouchRecord& t, const ColliderPair& p) { return t.pair < p; });
    return it != list.end() && it->pair == pair ? &*it : nullptr;
  };
  _events.reserve(impl.transitions.size());
  for (const PairTransition& t : impl.transitions) {
    PhysicsEvent& event = _events.emplace_back();
    event.phase = t.phase;
    event.pair = t.pair;
    // A pair that has parted is no longer in this step's list, so its bodies come from the last
    // one. If no record is found, the event keeps its default body ids.
    TouchRecord* touch = find(t.phase == ContactPhase::Exit ? impl.lastTouches : impl.touches, t.pair);
    if (touch != nullptr) {
      event.bodyA = touch->bodyA;
      event.bodyB = touch->bodyB;
      // Exits carry no points.
      if (t.phase != ContactPhase::Exit) {
        // Pairs at rest and triggers have no points, so they take no list from the pool.
        if (touch->count > 0) {
          if (!impl.spareContacts.empty()) {
            event.contacts = std::move(impl.spareContacts.back());
            impl.spareContacts.pop_back();
          }
          // At least a manifold's worth, so that lists passed from pair to
          // pair rarely need to grow again.
          event.contacts.reserve(std::max<size_t>(touch->count, 4));
          const auto from = impl.contacts.begin() + touch->first;
          event.contacts.assign(from, from + touch->count);
        }
        event.relativeVelocity = touch->relativeVelocity;
        event.impulse = touch->impulse;
      }
    }
  }
  // Has to wait until the events are made, as exits read the old list. In the next step these
  // touches are the ones compared against.
  std::swap(impl.lastTouches, impl.touches);
}

// A view of a list that Step refills and DestroyBody shortens, so it should not be kept across
// either.
std::span<const BodyPose> PhysicsScene::MovedBodies() const { return _impl->moved; }

// Reads the tracker's current pairs one by one, so the cost grows with all touching pairs of the
// scene and not with those of this collider.
std::vector<ColliderPair> PhysicsScene::TouchingPairs(ColliderId collider) const {
  std::vector<ColliderPair> pairs;
  for (const ColliderPair& pair : _impl->tracker.Touching()) {
    if (pair.a == collider || pair.b == collider) pairs.push_back(pair);
  }
  return pairs;
}

Vector3 PhysicsScene::gravity() const { return FromBt(_impl->world.getGravity()); }

void PhysicsScene::SetGravity(Vector3 gravity) {
  _impl->world.setGravity(ToBt(gravity));
  for (auto& [id, b] : _impl->bodies) b->rigid->activate();
}

// A fingerprint of the poses and velocities of all bodies, for comparing two runs. It works on the
// bits, so the slightest difference changes it, and even 0 and -0 differ. Colliders and touches
// are not part of it.
uint64_t PhysicsScene::Hash() const {
  uint64_t hash = 14695981039346656037ull;
  for (const auto& [id, b] : _impl->bodies) {
    const btTransform pose = b->Frame();
    HashVector(hash, pose.getOrigin());
    const btQuaternion q = pose.getRotation();
    // Laid out as plain floats in a fixed order, so that nothing but the four values is hashed.
    const float rotation[4] = {q.x(), q.y(), q.z(), q.w()};
    HashBytes(hash, rotation, sizeof(rotation));
    HashVector(hash, b->rigid->getLinearVelocity());
    HashVector(hash, b->rigid->getAngularVelocity());
  }
  return hash;
}

}  // namespace engine
