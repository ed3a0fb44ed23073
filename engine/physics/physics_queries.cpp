/*
 * Answers ray casts, sphere sweeps and overlap tests against the colliders of a Bullet world. The
 * public methods at the end turn their arguments into a Query and pass it to Ray, Sweep or
 * Overlap, which run a broadphase walk or a Bullet test with a collector as callback. Filtering
 * happens twice, first per Bullet object and then per collider, because one object may hold
 * several colliders. Ray and sweep hits then go through Finish, which leaves one hit per collider
 * in order of distance. Sweep runs OverlapSphere first, since what the sphere touches at its start
 * is handled apart from what it meets on the way.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/physics/bullet_scene.hpp"
#include "engine/physics/physics_scene.hpp"

namespace engine {

namespace {

// The filter of one query, with the scene's trigger setting already resolved, so the collectors
// compare plain values for each candidate.
struct Query {
  uint32_t layerMask = kAllLayers;
  bool hitTriggers = true;
};

// UseGlobal reads the scene's setting at the time of the call. Of the other values only Collide
// lets triggers in.
Query MakeQuery(const PhysicsScene& scene, uint32_t layerMask, QueryTriggerInteraction triggers) {
  const bool hit = triggers == QueryTriggerInteraction::UseGlobal
                       ? scene.queriesHitTriggers
                       : triggers == QueryTriggerInteraction::Collide;
  return {layerMask, hit};
}

// The range test comes before the shift, as shifting by a negative number or by 32 and more is
// undefined. Layer 3 with mask 8 passes (1 << 3 is 8), while layer 32 fails for every mask.
bool LayerIn(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }

// Keeps the first hit of each collider, then sorts by distance and id.
std::vector<PhysicsHit> Finish(std::vector<PhysicsHit> hits) {
  // Brings the hits of one collider together, nearest first, which is what std::unique needs to
  // keep the nearest. Hits (7, 4.0), (3, 2.5), (7, 1.5) become (3, 2.5), (7, 1.5), (7, 4.0) and
  // lose the last one; the second sort then gives 7 before 3.
  std::sort(hits.begin(), hits.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
    if (a.collider != b.collider) return a.collider < b.collider;
    return a.distance < b.distance;
  });
  hits.erase(std::unique(hits.begin(), hits.end(),
                         [](const PhysicsHit& a, const PhysicsHit& b) { return a.collider == b.collider; }),
             hits.end());
  // Stable, so colliders at equal distance stay in the id order of the first sort and the result
  // does not depend on the order in which Bullet found them.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const PhysicsHit& a, const PhysicsHit& b) { return a.distance < b.distance; });
  return hits;
}

// A point strictly inside a solid (non-mesh) collider: rays from there do not
// report it, as they leave it rather than meet it.
bool StartsInside(const PhysicsScene& scene, const ColliderRecord& c, Vector3 origin) {
  // Such a mesh is a bare surface with no inside to start from. A mesh on a body does not count
  // here, as BuildShape makes a convex hull of it.
  if (c.def.shape == ShapeType::Mesh && !c.def.convex && c.body == nullptr) return false;
  // For boxes, spheres and capsules ClosestPoint gives back a point that already lies inside, so a
  // distance of about 0 means inside or on the surface. The tolerance takes up the rounding of the
  // way to the shape's frame and back.
  return Distance(scene.ClosestPoint(c.id, origin), origin) < 1e-6f;
}

// Turns ray results, from RayWalk's own formulas as well as from Bullet's ray test, into
// PhysicsHits. In closest mode each hit shortens the ray for what follows; otherwise the fraction
// stays at Bullet's initial 1 and hits along the whole ray are gathered.
class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const PhysicsScene& scene, const PhysicsScene::Impl& impl, Query query, btVector3 from,
               btVector3 to, float length, bool closest)
      : _scene(scene), _impl(impl), _query(query), _from(from), _to(to), _length(length), _closest(closest) {
    // Meshes and hulls take Bullet's default convex test (the subsimplex
    // cast): its GJK cast misses shapes near the ray's start and reports
    // farther ones first.
    m_flags = scene.queriesHitBackfaces ? 0u : unsigned{btTriangleRaycastCallback::kF_FilterBackfaces};
  }

  // Takes the place of Bullet's group and mask test. It judges a whole object, so a compound gets
  // in when one of its children is wanted.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return _impl.QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                _query.layerMask, _query.hitTriggers);
  }

  // The returned fraction is how far the ray still reaches. Returning m_closestHitFraction
  // unchanged drops a hit without shortening the ray.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A shape part of 0 or more marks a triangle of a mesh, whose index must not be taken for a
    // child. A part of -1 marks a compound's child, with the child number in m_triangleIndex.
    const bool triangle = r.m_localShapeInfo != nullptr && r.m_localShapeInfo->m_shapePart >= 0;
    const int child = r.m_localShapeInfo != nullptr && !triangle ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRecord* c = _impl.Resolve(r.m_collisionObject, child);
    // Checked again per collider: the object may have passed needsCollision because of another
    // child.
    if (c == nullptr || !_impl.QueryAccepts(*c, _query.layerMask, _query.hitTriggers))
      return m_closestHitFraction;
    const btVector3 point = _from.lerp(_to, r.m_hitFraction);
    // The ray meets the shape right at its origin. The costlier inside test is needed just for
    // this case.
    if (r.m_hitFraction <= 0 && StartsInside(_scene, *c, FromBt(_from))) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    PhysicsHit hit;
    hit.collider = c->id;
    hit.body = c->body != nullptr ? c->body->id : BodyId{};
    hit.point = FromBt(point);
    hit.normal = Normalized(FromBt(normal));
    // Fractions run from 0 to 1 over the ray, so 0.2 of a length of 50 gives 10.
    hit.distance = r.m_hitFraction * _length;
    hits.push_back(hit);
    // Bullet's hasHit() goes by this member.
    m_collisionObject = r.m_collisionObject;
    // Several hits may still pile up, each no farther than the one before. Finish puts the nearest
    // in front, where Raycast takes it.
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
  // Must be the distance between _from and _to, as hit fractions are scaled by it.
  float _length;
  bool _closest;
};

// The first point where a ray (origin `o`, unit direction `d`, both in the
// shape's frame) enters a box, sphere or capsule: its distance and the outward
// normal there. None when it misses or starts inside.
struct Entry {
  double distance;
  btVector3 normal;
};

// Solves |m + t * d| = r for t, which for a unit d is t * t + 2 * b * t + c = 0. From (-5, 0, 0)
// along +x at a unit sphere around the origin: b = -5, c = 24, disc = 1, so t = 4 and the normal
// is (-1, 0, 0).
std::optional<Entry> IntoSphere(const btVector3& o, const btVector3& d, const btVector3& center, double r) {
  const btVector3 m = o - center;
  const double b = m.dot(d);
  const double c = static_cast<double>(m.dot(m)) - r * r;
  // With c <= 0 the start is in or on the sphere; with b > 0 the ray leads away from the centre.
  if (c <= 0 || b > 0) return std::nullopt;
  const double disc = b * b - c;
  if (disc < 0) return std::nullopt;
  // The smaller root is where the ray enters. It is above 0, because c > 0 makes the square root
  // smaller than -b.
  const double t = -b - std::sqrt(disc);
  return Entry{t, (m + d * static_cast<btScalar>(t)).normalized()};
}

std::optional<Entry> Closer(std::optional<Entry> a, std::optional<Entry> b) {
  if (!a) return b;
  if (!b) return a;
  return a->distance <= b->distance ? a : b;
}

// The types handled here must match IsPrimitive: one added only there would reach the default case
// and count as missed by every ray.
std::optional<Entry> IntoPrimitive(const btCollisionShape& shape, const btVector3& o, const btVector3& d) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      // Each axis bounds the box by two planes. The ray is inside once it has passed the last near
      // plane and until it meets the first far plane. For half extents of 1, from (-5, 0.5, 0)
      // along +x: enter = 4 on axis 0, leave = 6, normal (-1, 0, 0).
      double enter = -std::numeric_limits<double>::infinity();
      double leave = std::numeric_limits<double>::infinity();
      int axis = -1;
      for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of planes: dividing would give infinity or NaN, so the start must
        // lie between them, faces included.
        if (d[i] == 0) {
          if (std::fabs(o[i]) > half[i]) return std::nullopt;
          continue;
        }
        const double inv = 1.0 / d[i];
        double t0 = (-half[i] - o[i]) * inv, t1 = (half[i] - o[i]) * inv;
        // Going in the negative direction the ray meets the far side first.
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) enter = t0, axis = i;
        leave = std::min(leave, t1);
      }
      // No axis is set for a zero direction, enter > leave is a miss, and enter <= 0 means that
      // the ray starts inside or has the box behind it.
      if (axis < 0 || enter > leave || enter <= 0) return std::nullopt;
      btVector3 normal(0, 0, 0);
      normal[axis] = d[axis] > 0 ? -1 : 1;
      return Entry{enter, normal};
    }
    case SPHERE_SHAPE_PROXYTYPE:
      return IntoSphere(o, d, btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius());
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const int axis = capsule.getUpAxis();
      const double r = capsule.getRadius();
      const double half = capsule.getHalfHeight();
      btVector3 core(0, 0, 0);
      // The point of the capsule's inner segment nearest to the start. A start within the radius
      // of it is inside and must end here: from there the ray could still enter a cap's sphere and
      // report a hit within the capsule.
      core[axis] = Clamp(o[axis], -static_cast<btScalar>(half), static_cast<btScalar>(half));
      if ((o - core).length2() <= r * r) return std::nullopt;
      btVector3 a(0, 0, 0), b(0, 0, 0);
      a[axis] = -half;
      b[axis] = half;
      // Part of each sphere lies within the capsule, but a ray from outside that enters there has
      // already crossed the side or the other cap, which is nearer and wins.
      std::optional<Entry> best = Closer(IntoSphere(o, d, a, r), IntoSphere(o, d, b, r));
      // The side: an infinite cylinder about the axis, between the caps.
      btVector3 op = o, dp = d;
      op[axis] = 0;
      dp[axis] = 0;
      // Without the axis component this is a ray against a circle. Since dp is no longer of unit
      // length, qa stays in the formula. For radius 0.5 and half 1 along y, from (-3, 0.2, 0)
      // along +x: qb = -3, qc = 8.75, disc = 0.25, t = 2.5.
      const double qa = dp.dot(dp), qb = op.dot(dp), qc = static_cast<double>(op.dot(op)) - r * r;
      const double disc = qb * qb - qa * qc;
      // A ray along the axis has qa = 0 and can meet just the caps, so the division below must not
      // run.
      if (qa > 0 && disc >= 0) {
        const double t = (-qb - std::sqrt(disc)) / qa;
        // Above or below this height the endless cylinder is not part of the capsule, and the caps
        // decide.
        if (t > 0 && std::fabs(o[axis] + t * d[axis]) <= half) {
          best = Closer(best, Entry{t, (op + dp * static_cast<btScalar>(t)).normalized()});
        }
      }
      return best;
    }
    default:
      return std::nullopt;
  }
}

bool IsPrimitive(const btCollisionShape& shape) {
  const int type = shape.getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

// Walks the broadphase along the ray. Boxes, spheres and capsules (alone or
// as children of a body's compound) are met exactly, by the formulas above;
// meshes and hulls go through Bullet's own ray test.
class RayWalk : public btBroadphaseRayCallback {
 public:
  // The two ends must differ, as the direction is divided by the length. Ray sees to that. _length
  // must stay declared before _direction, since members are set up in that order.
  RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
      : _result(result), _length((to - from).length()), _direction((to - from) / _length) {
    _from.setIdentity();
    _from.setOrigin(from);
    _to.setIdentity();
    _to.setOrigin(to);
    for (int i = 0; i < 3; ++i) {
      // Bullet's tree walk multiplies by these inverses when it tests boxes; the large number
      // stands in for a division by zero, and the signs pick the near side.
      m_rayDirectionInverse[i] = _direction[i] == 0 ? BT_LARGE_FLOAT : 1 / _direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // Measured along the unit direction, hence a distance and not a fraction.
    m_lambda_max = _length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // A hit at fraction 0 cannot be beaten, so no more shapes are tested.
    if (_result.m_closestHitFraction == 0) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!_result.needsCollision(const_cast<btCollisionObject*>(object)->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    if (IsPrimitive(*shape)) {
      Test(object, *shape, pose, nullptr);
    } else if (shape->isCompound() && AllPrimitive(static_cast<const btCompoundShape&>(*shape))) {
      const auto& compound = static_cast<const btCompoundShape&>(*shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        // The same form in which Bullet names a compound's child. Index i is also the place in the
        // body's children, as RebuildBody fills both in step, so Resolve finds the collider.
        btCollisionWorld::LocalShapeInfo info{-1, i};
        Test(object, *compound.getChildShape(i), pose * compound.getChildTransform(i), &info);
      }
    } else {
      btCollisionWorld::rayTestSingle(_from, _to, const_cast<btCollisionObject*>(object), shape, pose,
                                      _result);
    }
    return true;
  }

 private:
  static bool AllPrimitive(const btCompoundShape& compound) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      if (!IsPrimitive(*compound.getChildShape(i))) return false;
    }
    return true;
  }

  void Test(const btCollisionObject* object, const btCollisionShape& shape, const btTransform& pose,
            btCollisionWorld::LocalShapeInfo* info) {
    // Transposing inverts a pure rotation. Neither frame is scaled, so a distance found in the
    // shape's frame holds in the world too.
    const btMatrix3x3 toLocal = pose.getBasis().transpose();
    const auto entry =
        IntoPrimitive(shape, toLocal * (_from.getOrigin() - pose.getOrigin()), toLocal * _direction);
    if (!entry) return;
    const double fraction = entry->distance / _length;
    // Drops what lies beyond the ray's end, as 12 on a ray of 10 gives 1.2, and in closest mode
    // what lies behind the best hit so far.
    if (fraction > _result.m_closestHitFraction) return;
    btCollisionWorld::LocalRayResult hit(object, info, pose.getBasis() * entry->normal,
                                         static_cast<btScalar>(fraction));
    _result.addSingleResult(hit, true);
  }

  btCollisionWorld::RayResultCallback& _result;
  btTransform _from;
  btTransform _to;
  btScalar _length;
  btVector3 _direction;
};

// Does for a moving sphere what RayCollector does for a ray, and leaves out the colliders in its
// skip list.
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
    // Relies on _skip being sorted by id, as Overlap returns it. These colliders are touched at
    // the start; Sweep adds them itself when all hits are wanted.
    if (std::binary_search(_skip.begin(), _skip.end(), c->id)) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace ? r.m_hitNormalLocal
                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    PhysicsHit hit;
    hit.collider = c->id;
    hit.body = c->body != nullptr ? c->body->id : BodyId{};
    // Despite its name, Bullet gives this point in world space.
    hit.point = FromBt(r.m_hitPointLocal);
    hit.normal = Normalized(FromBt(normal));
    // How far the sphere's centre travels, not how far the hit point is: 0.25 of a sweep of 20
    // gives 5.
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

// Gathers the colliders in contact with a probe. One collider may give several contact points, so
// ids can repeat until Overlap removes the doubles.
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
    // Bullet also reports points that are near but still apart; a distance of exactly 0 counts as
    // touching.
    if (cp.getDistance() > 0) return 0;
    // The probe can come on either side, so the other one is found by comparing.
    const bool probeFirst = wrap0->getCollisionObject() == _probe;
    const btCollisionObjectWrapper* other = probeFirst ? wrap1 : wrap0;
    const int index = probeFirst ? index1 : index0;
    // A child of a compound shows as its own wrapper under the compound's.
    const bool child = other->m_parent != nullptr &&
                       other->m_parent->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
    // On a mesh the index names a triangle, so it is passed on only for a child of a compound.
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

// Tests a temporary object that never enters the world. The ids come back sorted and without
// doubles, which Sweep's binary search needs.
std::vector<ColliderId> Overlap(const PhysicsScene::Impl& impl, btConvexShape& shape, const btTransform& pose,
                                Query query) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCollector collector(impl, query, &probe);
  const_cast<SceneWorld&>(impl.world).contactTest(&probe, collector);
  std::vector<ColliderId> found = std::move(collector.found);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace

// A length that reaches past all that the broadphase holds: the way to the middle of its bounds
// plus half their diagonal. With bounds from -10 to 10 on each axis and an origin at (30, 0, 0) it
// is 30 + 17.32 + 1 = 48.32. The added 1 keeps it above 0 when the bounds are a point.
float PhysicsScene::Impl::QueryLength(const btVector3& origin) const {
  btVector3 lo;
  btVector3 hi;
  const_cast<btDbvtBroadphase&>(broadphase).getBroadphaseAabb(lo, hi);
  const btVector3 center = (lo + hi) * 0.5f;
  return (origin - center).length() + (hi - lo).length() * 0.5f + 1.0f;
}

// Goes by the collider's own layer, not by that of its body.
bool PhysicsScene::Impl::QueryAccepts(const ColliderRecord& c, uint32_t layerMask, bool hitTriggers) const {
  if (!c.Active()) return false;
  if (c.def.isTrigger && !hitTriggers) return false;
  return LayerIn(c.def.layer, layerMask);
}

// A first sieve per Bullet object. True for a body means that at least one child is wanted, so the
// caller must still find the child and ask QueryAccepts. A body without children gives false.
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
  // Written as a negation so that a NaN distance also yields no hits.
  if (dir == Vector3{0, 0, 0} || !(maxDistance > 0)) return {};
  const btVector3 from = ToBt(origin);
  // An endless maxDistance would put the ray's end at infinity and make the fractions useless.
  const float length = std::min(maxDistance, impl.QueryLength(from));
  const btVector3 to = from + ToBt(dir) * length;
  RayCollector collector(scene, impl, MakeQuery(scene, layerMask, triggers), from, to, length, closest);
  RayWalk walk(from, to, collector);
  // Goes straight to the broadphase, so that RayWalk and not the world decides how each shape is
  // tested.
  const_cast<btDbvtBroadphase&>(impl.broadphase).rayTest(from, to, walk);
  return Finish(std::move(collector.hits));
}

std::vector<PhysicsHit> Sweep(const PhysicsScene& scene, const PhysicsScene::Impl& impl, Vector3 origin,
                              float radius, Vector3 direction, float maxDistance, uint32_t layerMask,
                              QueryTriggerInteraction triggers, bool closest) {
  const Vector3 dir = Normalized(direction);
  if (dir == Vector3{0, 0, 0} || !(maxDistance > 0) || !(radius > 0)) return {};
  // Uses the same filter as the sweep, so each wanted collider is either touched at the start or
  // open to be met on the way.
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
  // A closest sweep leaves out what the sphere touched at its start.
  if (closest) return hits;
  std::vector<PhysicsHit> all;
  all.reserve(overlapping.size() + hits.size());
  for (ColliderId id : overlapping) {
    // A start overlap has no point of impact: it gets a zero point, distance 0 and a normal
    // against the motion, (0, 1, 0) for a sweep straight down. Standing first, these keep the list
    // in order of distance.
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
  // Refuses negative and NaN radii. A radius of 0 is allowed and raised to a tiny sphere, which
  // makes it a test of a point.
  if (!(radius >= 0)) return {};
  btSphereShape sphere(std::max(radius, 1e-4f));
  btTransform pose = btTransform::getIdentity();
  pose.setOrigin(ToBt(center));
  return Overlap(*_impl, sphere, pose, MakeQuery(*this, layerMask, triggers));
}

std::vector<ColliderId> PhysicsScene::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers) const {
  // Negative extents count by their size, and flat ones get a small thickness.
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(1e-4f))));
  btTransform pose;
  pose.setOrigin(ToBt(center));
  pose.setRotation(ToBt(glm::normalize(orientation)));
  return Overlap(*_impl, box, pose, MakeQuery(*this, layerMask, triggers));
}

}  // namespace engine
