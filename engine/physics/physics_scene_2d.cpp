/*
 * Keeps numbered bodies and colliders matched with a Box2D world and answers ray and point queries
 * against it. Build turns a collider record into fixtures and Unbuild takes them away again; a
 * change to a collider is an Unbuild, an edit of the stored def, then a Build. Each fixture
 * carries a pointer to its record, which leads a query from a Box2D result back to the id, layer
 * and depth. Since one collider may own several fixtures, queries reduce their results to one
 * entry per collider before returning.
 */
#include "engine/physics/physics_scene_2d.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <map>

namespace engine {

namespace {

struct Body2DRecord;

// Pairs a collider's stored def with its live Box2D objects. Fixtures point at this record, so its
// address must hold while they exist; the map owns it through a unique_ptr, which keeps it in
// place when the map changes.
struct Collider2DRecord {
  ColliderId id;
  Collider2DDef def;
  // Null when the def names no body, or an id that is not in the scene. Only then is `own` used.
  Body2DRecord* body = nullptr;
  /// The static body of a collider that names none.
  b2Body* own = nullptr;
  // Stays empty for a disabled collider or a shape too small to build.
  std::vector<b2Fixture*> fixtures;
};

// Pairs a body id with its b2Body. The live pose and velocity are read from the b2Body; `def`
// keeps the creation pose.
struct Body2DRecord {
  BodyId id;
  Body2DDef def;
  b2Body* body = nullptr;
  // Includes disabled colliders, so that DestroyBody reaches them as well.
  std::vector<Collider2DRecord*> colliders;
};

b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  // Reached only by a value outside the enum.
  return b2_staticBody;
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one, 0 for an
// empty list. The corners (0,0), (2,0), (2,2), (0,2) sum to 8 and give 4.
float SignedArea(const std::vector<Vector2>& p) {
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) area += Cross(p[i], p[(i + 1) % p.size()]);
  return area * 0.5f;
}

// Needs a, b, c in counter-clockwise order. A point on an edge counts as inside, so Triangulate
// also rejects an ear whose border touches another corner.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Ear clipping of a simple polygon into counter-clockwise triangles.
std::vector<std::array<Vector2, 3>> Triangulate(std::vector<Vector2> p) {
  std::vector<std::array<Vector2, 3>> triangles;
  // Repeated neighbours, and below a last corner equal to the first, would form zero-length edges
  // that have no turn direction.
  p.erase(std::unique(p.begin(), p.end()), p.end());
  while (p.size() > 1 && p.front() == p.back()) p.pop_back();
  if (p.size() < 3) return triangles;
  // The corner and inside tests below both assume counter-clockwise order.
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  size_t guard = 0;
  while (p.size() > 3 && guard++ < 4 * p.size() * p.size()) {
    bool clipped = false;
    for (size_t i = 0; i < p.size(); ++i) {
      const Vector2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      // A reflex or straight corner is no ear. It stays in the outline and may turn convex once
      // its neighbours are clipped.
      if (Cross(b - a, c - b) <= 0) continue;
      bool ear = true;
      for (size_t k = 0; k < p.size() && ear; ++k) {
        const Vector2 q = p[k];
        // Compared by value, so another corner at the same place as a, b or c does not block the
        // ear.
        if (q != a && q != b && q != c && InTriangle(q, a, b, c)) ear = false;
      }
      if (!ear) continue;
      // For the square (0,0), (2,0), (2,2), (0,2) the first ear is (0,2), (0,0), (2,0); the three
      // corners left form the second triangle.
      triangles.push_back({a, b, c});
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    // With no ear left another pass would find the same, so the triangles cut so far are returned.
    if (!clipped) break;
  }
  if (p.size() == 3 && Cross(p[1] - p[0], p[2] - p[1]) > 0) triangles.push_back({p[0], p[1], p[2]});
  return triangles;
}

}  // namespace

struct PhysicsScene2D::Impl {
  // Mutable because the const Reach walks the non-const body and fixture lists.
  mutable b2World world{b2Vec2(0, -9.81f)};
  std::map<uint32_t, std::unique_ptr<Body2DRecord>> bodies;
  std::map<uint32_t, std::unique_ptr<Collider2DRecord>> colliders;
  // Counting starts at 1 because id 0 means none.
  uint32_t nextBody = 1;
  uint32_t nextCollider = 1;

  Body2DRecord* Body(BodyId id) const {
    auto it = bodies.find(id.value);
    return it == bodies.end() ? nullptr : it->second.get();
  }
  Collider2DRecord* Collider(ColliderId id) const {
    auto it = colliders.find(id.value);
    return it == colliders.end() ? nullptr : it->second.get();
  }

  // Creates the Box2D side of a collider from its def. Expects a record that is new or has just
  // been through Unbuild; otherwise it would be listed twice on its body and its old fixtures
  // would remain.
  void Build(Collider2DRecord& c) {
    const Collider2DDef& d = c.def;
    c.body = Body(d.body);
    // Done before the enabled test, so a disabled collider still belongs to its body and follows
    // it through DestroyBody.
    if (c.body != nullptr) c.body->colliders.push_back(&c);
    if (!d.enabled) return;
    b2Body* target = c.body != nullptr ? c.body->body : nullptr;
    if (target == nullptr) {
      b2BodyDef def;
      def.type = b2_staticBody;
      // The new body sits at the origin without rotation, so the def's world pose can go straight
      // into the fixture coordinates.
      c.own = world.CreateBody(&def);
      target = c.own;
    }
    const float angle = d.rotation * kDeg2Rad;
    const float cs = std::cos(angle), sn = std::sin(angle);
    // Offset first, then scale, rotation and position. With offset (1,0), scale (2,2), rotation 90
    // and position (0,3), the local point (0,0) becomes (2,0), then (0,2), then (0,5).
    auto place = [&](Vector2 local) {
      const Vector2 p = (d.offset + local) * d.scale;
      return Vector2{d.position.x + cs * p.x - sn * p.y, d.position.y + sn * p.x + cs * p.y};
    };
    b2FixtureDef fixture;
    fixture.isSensor = d.isTrigger;
    fixture.density = 1;
    // Read back by Of. All fixtures of one collider share this pointer.
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto addPolygon = [&](const std::vector<Vector2>& outline) {
      for (const auto& t : Triangulate(outline)) {
        // The cross product is twice the triangle's area. Slivers are skipped because a Box2D
        // polygon needs a real area.
        if (Cross(t[1] - t[0], t[2] - t[0]) < 1e-6f) continue;
        b2Vec2 v[3] = {{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}};
        b2PolygonShape shape;
        shape.Set(v, 3);
        fixture.shape = &shape;
        // CreateFixture clones the shape, so the local one may go out of scope and the fixture def
        // can be used again.
        c.fixtures.push_back(target->CreateFixture(&fixture));
      }
    };
    switch (d.shape) {
      case Shape2DType::Box: {
        const Vector2 h = glm::abs(d.size) * 0.5f;
        const std::vector<Vector2> corners = {place({-h.x, -h.y}), place({h.x, -h.y}), place({h.x, h.y}),
                                              place({-h.x, h.y})};
        b2Vec2 v[4];
        std::vector<Vector2> ordered = corners;
        // A scale with one negative axis mirrors the corners into clockwise order.
        if (SignedArea(ordered) < 0) std::reverse(ordered.begin(), ordered.end());
        // A box with a zero edge or a zero scale gets no fixture.
        if (std::fabs(SignedArea(ordered)) < 1e-6f) break;
        for (int i = 0; i < 4; ++i) v[i] = {ordered[i].x, ordered[i].y};
        b2PolygonShape shape;
        shape.Set(v, 4);
        fixture.shape = &shape;
        c.fixtures.push_back(target->CreateFixture(&fixture));
        break;
      }
      case Shape2DType::Circle: {
        b2CircleShape shape;
        const Vector2 center = place({0, 0});
        shape.m_p = {center.x, center.y};
        // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 with scale (2,-3)
        // gives 1.5. The lower limit keeps the radius positive.
        shape.m_radius =
            std::max(std::fabs(d.radius) * std::max(std::fabs(d.scale.x), std::fabs(d.scale.y)), 1e-4f);
        fixture.shape = &shape;
        c.fixtures.push_back(target->CreateFixture(&fixture));
        break;
      }
      case Shape2DType::Polygon: {
        std::vector<Vector2> outline;
        for (Vector2 p : d.points) outline.push_back(place(p));
        addPolygon(outline);
        break;
      }
      case Shape2DType::Edge:
        // Written as i + 1 < size because size() - 1 would wrap around on an empty list. Four
        // points give up to three separate edge fixtures.
        for (size_t i = 0; i + 1 < d.points.size(); ++i) {
          const Vector2 a = place(d.points[i]), b = place(d.points[i + 1]);
          if (Distance(Vector3(a, 0), Vector3(b, 0)) < 1e-4f) continue;
          b2EdgeShape shape;
          shape.SetTwoSided({a.x, a.y}, {b.x, b.y});
          fixture.shape = &shape;
          c.fixtures.push_back(target->CreateFixture(&fixture));
        }
        break;
    }
  }

  // Undoes Build and leaves the def alone. It must run while the body still exists, since fixtures
  // are destroyed through it.
  void Unbuild(Collider2DRecord& c) {
    if (c.own != nullptr) {
      // Destroying the body takes its fixtures along, so they are not destroyed one by one.
      world.DestroyBody(c.own);
    } else if (c.body != nullptr) {
      for (b2Fixture* f : c.fixtures) c.body->body->DestroyFixture(f);
    }
    if (c.body != nullptr) std::erase(c.body->colliders, &c);
    c.own = nullptr;
    c.body = nullptr;
    c.fixtures.clear();
  }

  bool Accepts(const Collider2DRecord& c, uint32_t mask, bool triggers) const {
    if (c.def.isTrigger && !triggers) return false;
    // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined. Layer 2 tests bit 4, which kDefaultRaycastLayers leaves clear.
    return c.def.layer >= 0 && c.def.layer < 32 && (mask & (1u << c.def.layer)) != 0;
  }

  static Collider2DRecord* Of(b2Fixture* f) {
    return reinterpret_cast<Collider2DRecord*>(f->GetUserData().pointer);
  }

  PhysicsHit2D Hit(const Collider2DRecord& c, Vector2 point, Vector2 normal, float distance,
                   float fraction) const {
    return {c.id, c.body != nullptr ? c.body->id : BodyId{}, point, normal, distance, fraction};
  }

  // Distance from `origin` past which no fixture lies.
  float Reach(Vector2 origin) const {
    // Takes the farthest corner of each fixture's bounds, plus 1. Bounds from (2,0) to (3,4) seen
    // from (0,0) give 5 + 1 = 6; an empty world gives 1.
    float reach = 1;
    for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) {
      for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        const b2AABB box = f->GetAABB(0);
        const Vector2 far{
            std::max(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x)),
            std::max(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y))};
        reach = std::max(reach, glm::length(far) + 1.0f);
      }
    }
    return reach;
  }
};

namespace {

// Keeps the nearest hit of each collider and orders the rest by distance. Hits 2 at 1, 1 at 3 and
// 1 at 1 become 1 at 1, then 2 at 1.
std::vector<PhysicsHit2D> Finish(std::vector<PhysicsHit2D> hits) {
  std::sort(hits.begin(), hits.end(), [](const PhysicsHit2D& a, const PhysicsHit2D& b) {
    if (a.collider != b.collider) return a.collider < b.collider;
    return a.distance < b.distance;
  });
  hits.erase(
      std::unique(hits.begin(), hits.end(),
                  [](const PhysicsHit2D& a, const PhysicsHit2D& b) { return a.collider == b.collider; }),
      hits.end());
  // Must be stable: the list is in collider order here, and that order decides between equal
  // distances.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const PhysicsHit2D& a, const PhysicsHit2D& b) { return a.distance < b.distance; });
  return hits;
}

// Collects candidates only. Box2D reports fixtures by their enlarged bounding boxes, so callers
// still have to test the exact shape.
class FixtureQuery : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* fixture) override {
    found.push_back(fixture);
    return true;
  }
  std::vector<b2Fixture*> found;
};

// Gathers every fixture the ray crosses, in no set order; RaycastAll filters and Finish sorts.
class RayQuery : public b2RayCastCallback {
 public:
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    hits.push_back({fixture, {point.x, point.y}, {normal.x, normal.y}, fraction});
    // Returning 1 leaves the ray at full length. Returning `fraction` would cut it there and lose
    // the hits behind.
    return 1;
  }
  struct Raw {
    b2Fixture* fixture;
    Vector2 point;
    Vector2 normal;
    float fraction;
  };
  std::vector<Raw> hits;
};

}  // namespace

PhysicsScene2D::PhysicsScene2D() : _impl(std::make_unique<Impl>()) {}

PhysicsScene2D::~PhysicsScene2D() = default;

BodyId PhysicsScene2D::CreateBody(const Body2DDef& def) {
  auto record = std::make_unique<Body2DRecord>();
  record->id = BodyId{_impl->nextBody++};
  record->def = def;
  b2BodyDef b;
  b.type = ToB2(def.type);
  b.position = {def.position.x, def.position.y};
  b.angle = def.rotation * kDeg2Rad;
  b.gravityScale = def.gravityScale;
  record->body = _impl->world.CreateBody(&b);
  const BodyId id = record->id;
  _impl->bodies.emplace(id.value, std::move(record));
  return id;
}

// Detaches the colliders, turns their body-relative poses into world poses, removes the body, then
// builds them again as static ones. A body at (5,0) turned by 90 degrees leaves its collider at
// (1,0) standing at (5,1), with 90 added to its rotation.
void PhysicsScene2D::DestroyBody(BodyId id) {
  Body2DRecord* b = _impl->Body(id);
  if (b == nullptr) return;
  const b2Transform pose = b->body->GetTransform();
  // A copy, because Unbuild removes each collider from the body's own list during the loop.
  const std::vector<Collider2DRecord*> attached = b->colliders;
  for (Collider2DRecord* c : attached) {
    _impl->Unbuild(*c);
    const b2Vec2 p = b2Mul(pose, b2Vec2(c->def.position.x, c->def.position.y));
    c->def.position = {p.x, p.y};
    c->def.rotation += pose.q.GetAngle() * kRad2Deg;
    c->def.body = BodyId{};
  }
  _impl->world.DestroyBody(b->body);
  _impl->bodies.erase(id.value);
  // Runs after the body is gone; the cleared body id makes Build give each collider a static body
  // of its own.
  for (Collider2DRecord* c : attached) _impl->Build(*c);
}

ColliderId PhysicsScene2D::CreateCollider(const Collider2DDef& def) {
  auto record = std::make_unique<Collider2DRecord>();
  record->id = ColliderId{_impl->nextCollider++};
  record->def = def;
  Collider2DRecord& c = *record;
  _impl->colliders.emplace(c.id.value, std::move(record));
  // The record is already in the map, and moving the unique_ptr did not move the record, so the
  // address Build stores stays good.
  _impl->Build(c);
  return c.id;
}

void PhysicsScene2D::DestroyCollider(ColliderId id) {
  Collider2DRecord* c = _impl->Collider(id);
  if (c == nullptr) return;
  _impl->Unbuild(*c);
  _impl->colliders.erase(id.value);
}

// Rebuilds everything, so the shape, body, layer or enabled state may all change while the id
// stays. Unbuild comes before the assignment because it works on the old body and fixtures.
void PhysicsScene2D::UpdateCollider(ColliderId id, const Collider2DDef& def) {
  Collider2DRecord* c = _impl->Collider(id);
  if (c == nullptr) return;
  _impl->Unbuild(*c);
  c->def = def;
  _impl->Build(*c);
}

// The pointer leads into the record: it shows later updates and ends with the collider.
const Collider2DDef* PhysicsScene2D::GetColliderDef(ColliderId id) const {
  const Collider2DRecord* c = _impl->Collider(id);
  return c == nullptr ? nullptr : &c->def;
}

// Answers from the resolved body, so a def that names an unknown id reports none.
BodyId PhysicsScene2D::ColliderBody(ColliderId id) const {
  const Collider2DRecord* c = _impl->Collider(id);
  return c == nullptr || c->body == nullptr ? BodyId{} : c->body->id;
}

void PhysicsScene2D::SetBodyType(BodyId id, BodyType type) {
  if (Body2DRecord* b = _impl->Body(id)) {
    b->def.type = type;
    b->body->SetType(ToB2(type));
  }
}

void PhysicsScene2D::SetBodyPose(BodyId id, Vector2 position, float rotation) {
  Body2DRecord* b = _impl->Body(id);
  if (b == nullptr) return;
  b->body->SetTransform({position.x, position.y}, rotation * kDeg2Rad);
  // SetTransform does not wake a sleeping body, which would otherwise hang at its new place.
  b->body->SetAwake(true);
}

Vector2 PhysicsScene2D::BodyPosition(BodyId id) const {
  const Body2DRecord* b = _impl->Body(id);
  return b == nullptr ? Vector2{0, 0} : Vector2{b->body->GetPosition().x, b->body->GetPosition().y};
}

float PhysicsScene2D::BodyRotation(BodyId id) const {
  const Body2DRecord* b = _impl->Body(id);
  return b == nullptr ? 0.0f : b->body->GetAngle() * kRad2Deg;
}

Vector2 PhysicsScene2D::Velocity(BodyId id) const {
  const Body2DRecord* b = _impl->Body(id);
  return b == nullptr ? Vector2{0, 0}
                      : Vector2{b->body->GetLinearVelocity().x, b->body->GetLinearVelocity().y};
}

void PhysicsScene2D::SetVelocity(BodyId id, Vector2 velocity) {
  if (Body2DRecord* b = _impl->Body(id)) b->body->SetLinearVelocity({velocity.x, velocity.y});
}

void PhysicsScene2D::Step(float step) {
  // The comparison also turns away NaN. 8 and 3 are the velocity and position iterations of the
  // solver.
  if (step > 0) _impl->world.Step(step, 8, 3);
}

std::vector<PhysicsHit2D> PhysicsScene2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                     uint32_t layerMask) const {
  const Vector2 dir = Normalized(direction);
  // Written as a negation so that a NaN distance is rejected too.
  if (dir == Vector2{0, 0} || !(distance >= 0)) return {};
  // The default distance is infinite, but Box2D needs a finite end point. Nothing lies beyond
  // Reach, so the cut loses no hit.
  const float length = std::min(distance, _impl->Reach(origin));
  std::vector<PhysicsHit2D> hits;
  const std::vector<ColliderId> inside = OverlapPointAll(origin, layerMask);
  // Box2D reports no hit on a shape that contains the ray's start, so these colliders are found by
  // a point test and given distance 0 and a normal against the ray.
  for (ColliderId id : inside) hits.push_back(_impl->Hit(*_impl->Collider(id), origin, -dir, 0, 0));
  if (length > 0) {
    RayQuery query;
    const Vector2 end = origin + dir * length;
    _impl->world.RayCast(&query, {origin.x, origin.y}, {end.x, end.y});
    for (const RayQuery::Raw& raw : query.hits) {
      const Collider2DRecord* c = Impl::Of(raw.fixture);
      if (!_impl->Accepts(*c, layerMask, queriesHitTriggers)) continue;
      // A polygon made of several triangles can contain the origin in one and be hit on another.
      // The search relies on OverlapPointAll returning sorted ids.
      if (std::binary_search(inside.begin(), inside.end(), c->id)) continue;
      // Box2D's fraction refers to the shortened ray. With distance 20, length 10 and raw fraction
      // 0.5, the hit lies at 5 and reports 0.25.
      hits.push_back(
          _impl->Hit(*c, raw.point, raw.normal, raw.fraction * length, raw.fraction * length / distance));
    }
  }
  return Finish(std::move(hits));
}

std::vector<PhysicsHit2D> PhysicsScene2D::GetRayIntersectionAll(Vector3 origin, Vector3 direction,
                                                                float distance, uint32_t layerMask) const {
  const Vector3 dir = Normalized(direction);
  // A ray parallel to the XY plane crosses no collider plane at a single point, and dir.z is a
  // divisor below.
  if (std::fabs(dir.z) < kEpsilon || !(distance >= 0) || _impl->colliders.empty()) return {};
  float zMin = std::numeric_limits<float>::max();
  float zMax = std::numeric_limits<float>::lowest();
  for (const auto& [id, c] : _impl->colliders) {
    zMin = std::min(zMin, c->def.depth);
    zMax = std::max(zMax, c->def.depth);
  }
  // The ray matters only between the nearest and farthest collider planes. From z = -10 along +Z
  // with depths 0 and 5 and distance 12, t runs from 10 to 12, and the box covers the XY path
  // between.
  const float t0 = std::max((zMin - origin.z) / dir.z, 0.0f);
  const float t1 = std::max((zMax - origin.z) / dir.z, 0.0f);
  const float lo = std::min({t0, t1, distance});
  const float hi = std::min(std::max(t0, t1), distance);
  const Vector3 a = origin + dir * lo;
  const Vector3 b = origin + dir * hi;
  b2AABB box;
  box.lowerBound = {std::min(a.x, b.x), std::min(a.y, b.y)};
  box.upperBound = {std::max(a.x, b.x), std::max(a.y, b.y)};
  FixtureQuery query;
  _impl->world.QueryAABB(&query, box);
  std::vector<PhysicsHit2D> hits;
  for (b2Fixture* f : query.found) {
    const Collider2DRecord* c = Impl::Of(f);
    if (!_impl->Accepts(*c, layerMask, queriesHitTriggers)) continue;
    // Box2D knows nothing of depth, so each candidate is tested where the ray meets its own plane.
    const float t = (c->def.depth - origin.z) / dir.z;
    if (t < 0 || t > distance) continue;
    const Vector3 p = origin + dir * t;
    if (!f->TestPoint({p.x, p.y})) continue;
    hits.push_back(_impl->Hit(*c, {p.x, p.y}, {0, 0}, t, std::isinf(distance) ? 0.0f : t / distance));
  }
  return Finish(std::move(hits));
}

std::vector<ColliderId> PhysicsScene2D::OverlapPointAll(Vector2 point, uint32_t layerMask) const {
  FixtureQuery query;
  b2AABB box;
  // The tiny box only picks candidates; TestPoint decides. Edges are never found this way, as a
  // Box2D edge contains no point.
  box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
  box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
  _impl->world.QueryAABB(&query, box);
  std::vector<ColliderId> found;
  for (b2Fixture* f : query.found) {
    const Collider2DRecord* c = Impl::Of(f);
    if (_impl->Accepts(*c, layerMask, queriesHitTriggers) && f->TestPoint({point.x, point.y}))
      found.push_back(c->id);
  }
  // Puts ids in creation order and drops repeats from colliders with several fixtures.
  // OverlapPoint takes the first entry, and RaycastAll searches the list by halves.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

std::optional<ColliderId> PhysicsScene2D::OverlapPoint(Vector2 point, uint32_t layerMask) const {
  const std::vector<ColliderId> found = OverlapPointAll(point, layerMask);
  if (found.empty()) return std::nullopt;
  return found.front();
}

}  // namespace engine
