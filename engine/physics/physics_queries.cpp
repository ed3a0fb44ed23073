#include <algorithm>

#include "engine/physics/bullet_scene.hpp"
#include "engine/physics/physics_scene.hpp"

namespace engine {

namespace {

struct Query {
  uint32_t layerMask = kAllLayers;
  bool hitTriggers = true;
};

Query MakeQuery(const PhysicsScene& scene, uint32_t layerMask, QueryTriggerInteraction triggers) {
  const bool hit = triggers == QueryTriggerInteraction::UseGlobal
                       ? scene.queriesHitTriggers
                       : triggers == QueryTriggerInteraction::Collide;
  return {layerMask, hit};
}

bool LayerIn(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }

// Keeps the first hit of each collider, then sorts by distance and id.
std::vector<PhysicsHit> Finish(std::vector<PhysicsHit> hits) {
  std::sort(hits.begin(), hits.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
    if (a.collider != b.collider) return a.collider < b.collider;
    return a.distance < b.distance;
  });
  hits.erase(std::unique(hits.begin(), hits.end(),
                         [](const PhysicsHit& a, const PhysicsHit& b) { return a.collider == b.collider; }),
             hits.end());
  std::stable_sort(hits.begin(), hits.end(),
                   [](const PhysicsHit& a, const PhysicsHit& b) { return a.distance < b.distance; });
  return hits;
}

// A point strictly inside a solid (non-mesh) collider: rays from there do not
// report it, as they leave it rather than meet it.
bool StartsInside(const PhysicsScene& scene, const ColliderRecord& c, Vector3 origin) {
  if (c.def.shape == ShapeType::Mesh && !c.def.convex && c.body == nullptr) return false;
  return Distance(scene.ClosestPoint(c.id, origin), origin) < 1e-6f;
}

class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const PhysicsScene& scene, const PhysicsScene::Impl& impl, Query query, btVector3 from,
               btVector3 to, float length, bool closest)
      : _scene(scene), _impl(impl), _query(query), _from(from), _to(to), _length(length), _closest(closest) {
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    if (!scene.queriesHitBackfaces) m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return _impl.QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                _query.layerMask, _query.hitTriggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const bool triangle = r.m_localShapeInfo != nullptr && r.m_localShapeInfo->m_shapePart >= 0;
    const int child = r.m_localShapeInfo != nullptr && !triangle ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRecord* c = _impl.Resolve(r.m_collisionObject, child);
    if (c == nullptr || !_impl.QueryAccepts(*c, _query.layerMask, _query.hitTriggers))
      return m_closestHitFraction;
    const btVector3 point = _from.lerp(_to, r.m_hitFraction);
    if (r.m_hitFraction <= 0 && StartsInside(_scene, *c, FromBt(_from))) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    PhysicsHit hit;
    hit.collider = c->id;
    hit.body = c->body != nullptr ? c->body->id : BodyId{};
    hit.point = FromBt(point);
    hit.normal = Normalized(FromBt(normal));
    hit.distance = r.m_hitFraction * _length;
    hits.push_back(hit);
    m_collisionObject = r.m_collisionObject;
    if (_closest) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }

  std::vector<PhysicsHit> hits;

 private:
  const PhysicsScene& _scene;
  const PhysicsScene::Impl& _impl;
  Query _query;
  btVector3 _from;
  btVector3 _to;
  float _length;
  bool _closest;
};

class SweepCollector : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCollector(const PhysicsScene::Impl& impl, Query query, std::vector<ColliderId> skip, float length,
                 bool closest)
      : _impl(impl), _query(query), _skip(std::move(skip)), _length(length), _closest(closest) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return _impl.QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                _query.layerMask, _query.hitTriggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const bool triangle = r.m_localShapeInfo != nullptr && r.m_localShapeInfo->m_shapePart >= 0;
    const int child = r.m_localShapeInfo != nullptr && !triangle ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRecord* c = _impl.Resolve(r.m_hitCollisionObject, child);
    if (c == nullptr || !_impl.QueryAccepts(*c, _query.layerMask, _query.hitTriggers))
      return m_closestHitFraction;
    if (std::binary_search(_skip.begin(), _skip.end(), c->id)) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace ? r.m_hitNormalLocal
                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    PhysicsHit hit;
    hit.collider = c->id;
    hit.body = c->body != nullptr ? c->body->id : BodyId{};
    hit.point = FromBt(r.m_hitPointLocal);
    hit.normal = Normalized(FromBt(normal));
    hit.distance = r.m_hitFraction * _length;
    hits.push_back(hit);
    if (_closest) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }

  std::vector<PhysicsHit> hits;

 private:
  const PhysicsScene::Impl& _impl;
  Query _query;
  std::vector<ColliderId> _skip;
  float _length;
  bool _closest;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const PhysicsScene::Impl& impl, Query query, const btCollisionObject* probe)
      : _impl(impl), _query(query), _probe(probe) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return _impl.QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                _query.layerMask, _query.hitTriggers);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int, int index0,
                           const btCollisionObjectWrapper* wrap1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    const bool probeFirst = wrap0->getCollisionObject() == _probe;
    const btCollisionObjectWrapper* other = probeFirst ? wrap1 : wrap0;
    const int index = probeFirst ? index1 : index0;
    // A child of a compound shows as its own wrapper under the compound's.
    const bool child = other->m_parent != nullptr &&
                       other->m_parent->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
    const ColliderRecord* c = _impl.Resolve(other->getCollisionObject(), child ? index : -1);
    if (c == nullptr || !_impl.QueryAccepts(*c, _query.layerMask, _query.hitTriggers)) return 0;
    found.push_back(c->id);
    return 0;
  }

  std::vector<ColliderId> found;

 private:
  const PhysicsScene::Impl& _impl;
  Query _query;
  const btCollisionObject* _probe;
};

std::vector<ColliderId> Overlap(const PhysicsScene::Impl& impl, btConvexShape& shape, const btTransform& pose,
                                Query query) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCollector collector(impl, query, &probe);
  const_cast<btDiscreteDynamicsWorld&>(impl.world).contactTest(&probe, collector);
  std::vector<ColliderId> found = std::move(collector.found);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace

float PhysicsScene::Impl::QueryLength(const btVector3& origin) const {
  btVector3 lo;
  btVector3 hi;
  const_cast<btDbvtBroadphase&>(broadphase).getBroadphaseAabb(lo, hi);
  const btVector3 center = (lo + hi) * 0.5f;
  return (origin - center).length() + (hi - lo).length() * 0.5f + 1.0f;
}

bool PhysicsScene::Impl::QueryAccepts(const ColliderRecord& c, uint32_t layerMask, bool hitTriggers) const {
  if (!c.Active()) return false;
  if (c.def.isTrigger && !hitTriggers) return false;
  return LayerIn(c.def.layer, layerMask);
}

bool PhysicsScene::Impl::QueryMayAccept(const btCollisionObject* object, uint32_t layerMask,
                                        bool hitTriggers) const {
  const ObjectOwner* owner = OwnerOf(object);
  if (owner == nullptr) return false;
  if (owner->collider != nullptr) return QueryAccepts(*owner->collider, layerMask, hitTriggers);
  if (owner->body == nullptr) return false;
  return std::any_of(owner->body->children.begin(), owner->body->children.end(),
                     [&](const ColliderRecord* c) { return QueryAccepts(*c, layerMask, hitTriggers); });
}

namespace {

std::vector<PhysicsHit> Ray(const PhysicsScene& scene, const PhysicsScene::Impl& impl, Vector3 origin,
                            Vector3 direction, float maxDistance, uint32_t layerMask,
                            QueryTriggerInteraction triggers, bool closest) {
  const Vector3 dir = Normalized(direction);
  if (dir == Vector3{0, 0, 0} || !(maxDistance > 0)) return {};
  const btVector3 from = ToBt(origin);
  const float length = std::min(maxDistance, impl.QueryLength(from));
  const btVector3 to = from + ToBt(dir) * length;
  RayCollector collector(scene, impl, MakeQuery(scene, layerMask, triggers), from, to, length, closest);
  impl.world.rayTest(from, to, collector);
  return Finish(std::move(collector.hits));
}

std::vector<PhysicsHit> Sweep(const PhysicsScene& scene, const PhysicsScene::Impl& impl, Vector3 origin,
                              float radius, Vector3 direction, float maxDistance, uint32_t layerMask,
                              QueryTriggerInteraction triggers, bool closest) {
  const Vector3 dir = Normalized(direction);
  if (dir == Vector3{0, 0, 0} || !(maxDistance > 0) || !(radius > 0)) return {};
  const std::vector<ColliderId> overlapping = scene.OverlapSphere(origin, radius, layerMask, triggers);
  const btVector3 from = ToBt(origin);
  const float length = std::min(maxDistance, impl.QueryLength(from));
  btSphereShape sphere(radius);
  btTransform start = btTransform::getIdentity();
  start.setOrigin(from);
  btTransform end = btTransform::getIdentity();
  end.setOrigin(from + ToBt(dir) * length);
  SweepCollector collector(impl, MakeQuery(scene, layerMask, triggers), overlapping, length, closest);
  impl.world.convexSweepTest(&sphere, start, end, collector);
  std::vector<PhysicsHit> hits = Finish(std::move(collector.hits));
  if (closest) return hits;
  std::vector<PhysicsHit> all;
  all.reserve(overlapping.size() + hits.size());
  for (ColliderId id : overlapping) {
    all.push_back({id, scene.ColliderBody(id), {0, 0, 0}, -dir, 0.0f});
  }
  all.insert(all.end(), hits.begin(), hits.end());
  return all;
}

}  // namespace

std::vector<PhysicsHit> PhysicsScene::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers) const {
  return Ray(*this, *_impl, origin, direction, maxDistance, layerMask, triggers, false);
}

std::optional<PhysicsHit> PhysicsScene::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                uint32_t layerMask, QueryTriggerInteraction triggers) const {
  std::vector<PhysicsHit> hits =
      Ray(*this, *_impl, origin, direction, maxDistance, layerMask, triggers, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<PhysicsHit> PhysicsScene::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                    float maxDistance, uint32_t layerMask,
                                                    QueryTriggerInteraction triggers) const {
  return Sweep(*this, *_impl, origin, radius, direction, maxDistance, layerMask, triggers, false);
}

std::optional<PhysicsHit> PhysicsScene::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                                   float maxDistance, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) const {
  std::vector<PhysicsHit> hits =
      Sweep(*this, *_impl, origin, radius, direction, maxDistance, layerMask, triggers, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<ColliderId> PhysicsScene::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                    QueryTriggerInteraction triggers) const {
  if (!(radius >= 0)) return {};
  btSphereShape sphere(std::max(radius, 1e-4f));
  btTransform pose = btTransform::getIdentity();
  pose.setOrigin(ToBt(center));
  return Overlap(*_impl, sphere, pose, MakeQuery(*this, layerMask, triggers));
}

std::vector<ColliderId> PhysicsScene::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers) const {
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(1e-4f))));
  btTransform pose;
  pose.setOrigin(ToBt(center));
  pose.setRotation(ToBt(glm::normalize(orientation)));
  return Overlap(*_impl, box, pose, MakeQuery(*this, layerMask, triggers));
}

}  // namespace engine
