// Ray casts against an exact answer: a seeded random field of boxes, spheres,
// capsules and one-sided quads (static, or children of kinematic bodies),
// each intersected analytically here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include "engine/physics/physics_scene.hpp"

namespace engine {
namespace {

using Ray = std::pair<glm::dvec3, glm::dvec3>;  // origin, unit direction

// A shape in world space. `grow` inflates it (negative shrinks) so a ray that
// grazes its surface can be told from one that clearly hits or misses.
struct Shape {
  ShapeType type = ShapeType::Box;
  glm::dvec3 center{0};
  glm::dquat rotation{1, 0, 0, 0};
  glm::dvec3 half{0.5};      // box half sizes
  double radius = 0.5;       // sphere, capsule
  double halfSegment = 0.5;  // capsule: half the length of its core segment
  int axis = 1;              // capsule
  glm::dvec3 corners[4]{};   // quad: two triangles 0-1-2, 0-2-3, front side along their normal
  ColliderId id;
  int layer = 0;
  bool trigger = false;
};

// Entry distance of the ray into a sphere; none when it starts inside or misses.
std::optional<double> IntoSphere(const Ray& ray, glm::dvec3 center, double r) {
  const glm::dvec3 m = ray.first - center;
  const double b = glm::dot(m, ray.second);
  const double c = glm::dot(m, m) - r * r;
  if (c <= 0) return std::nullopt;
  const double disc = b * b - c;
  if (disc < 0 || b > 0) return std::nullopt;
  return -b - std::sqrt(disc);
}

std::optional<double> Min(std::optional<double> a, std::optional<double> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// Entry distance of a ray along the line, or none (also when it starts inside).
std::optional<double> Entry(const Shape& s, const Ray& ray, double grow) {
  const glm::dquat inv = glm::inverse(s.rotation);
  const glm::dvec3 o = inv * (ray.first - s.center);
  const glm::dvec3 d = inv * ray.second;
  switch (s.type) {
    case ShapeType::Box: {
      double enter = -1e300, leave = 1e300;
      for (int i = 0; i < 3; ++i) {
        const double h = s.half[i] + grow;
        if (std::fabs(d[i]) < 1e-12) {
          if (std::fabs(o[i]) > h) return std::nullopt;
          continue;
        }
        double t0 = (-h - o[i]) / d[i], t1 = (h - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
      }
      if (enter > leave || enter <= 0) return std::nullopt;
      return enter;
    }
    case ShapeType::Sphere:
      return IntoSphere({o, d}, {0, 0, 0}, s.radius + grow);
    case ShapeType::Capsule: {
      const double r = s.radius + grow;
      glm::dvec3 a(0), b(0);
      a[s.axis] = -s.halfSegment;
      b[s.axis] = s.halfSegment;
      // Inside when nearer than r to the core segment.
      const double along = std::clamp(o[s.axis], -s.halfSegment, s.halfSegment);
      glm::dvec3 core(0);
      core[s.axis] = along;
      if (glm::length(o - core) <= r) return std::nullopt;
      std::optional<double> best = Min(IntoSphere({o, d}, a, r), IntoSphere({o, d}, b, r));
      // The side: an infinite cylinder about the axis, kept between the caps.
      glm::dvec3 op = o, dp = d;
      op[s.axis] = 0;
      dp[s.axis] = 0;
      const double qa = glm::dot(dp, dp), qb = glm::dot(op, dp), qc = glm::dot(op, op) - r * r;
      if (qa > 1e-12 && qb * qb - qa * qc >= 0) {
        const double t = (-qb - std::sqrt(qb * qb - qa * qc)) / qa;
        const double at = o[s.axis] + t * d[s.axis];
        if (t > 0 && std::fabs(at) <= s.halfSegment) best = Min(best, t);
      }
      return best;
    }
    case ShapeType::Mesh: {
      // Triangles shrink or grow about their own centre, in their plane.
      std::optional<double> best;
      for (int tri = 0; tri < 2; ++tri) {
        glm::dvec3 v[3] = {s.corners[0], s.corners[1 + tri], s.corners[2 + tri]};
        const glm::dvec3 mid = (v[0] + v[1] + v[2]) / 3.0;
        for (glm::dvec3& p : v) p = mid + (p - mid) * (1 + grow);
        const glm::dvec3 e1 = v[1] - v[0], e2 = v[2] - v[0];
        const glm::dvec3 n = glm::cross(e1, e2);
        const double denom = glm::dot(n, ray.second);
        if (std::fabs(denom) < 1e-12) continue;
        const double t = glm::dot(n, v[0] - ray.first) / denom;
        if (t <= 0) continue;
        const glm::dvec3 p = ray.first + ray.second * t;
        const glm::dvec3 c0 = glm::cross(v[1] - v[0], p - v[0]);
        const glm::dvec3 c1 = glm::cross(v[2] - v[1], p - v[1]);
        const glm::dvec3 c2 = glm::cross(v[0] - v[2], p - v[2]);
        if (glm::dot(c0, n) < 0 || glm::dot(c1, n) < 0 || glm::dot(c2, n) < 0) continue;
        best = Min(best, t);
      }
      return best;
    }
  }
  return std::nullopt;
}

// Whether the ray starts on the front side of the quad (its triangles' normal).
bool FacesQuad(const Shape& s, const Ray& ray) {
  const glm::dvec3 n = glm::cross(s.corners[1] - s.corners[0], s.corners[2] - s.corners[0]);
  return glm::dot(n, ray.first - s.corners[0]) > 0;
}

struct Query {
  Ray ray;
  Vector3 direction;  // not unit length
  float maxDistance = kInfinity;
  uint32_t mask = kAllLayers;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
};

struct Expected {
  ColliderId id;
  double distance;
};

constexpr double kGraze = 2e-3;

// The exact hits nearest first, or none when the ray grazes a shape, passes
// through a shape's boundary within `kGraze` of its origin or its end, or
// meets two shapes at nearly the same distance: those have no sure answer.
std::optional<std::vector<Expected>> Exact(const std::vector<Shape>& shapes, const Query& q, bool backfaces,
                                           bool hitTriggers) {
  std::vector<Expected> hits;
  for (const Shape& s : shapes) {
    const auto loose = Entry(s, q.ray, kGraze);
    const auto tight = Entry(s, q.ray, -kGraze);
    const auto exact = Entry(s, q.ray, 0);
    if (loose.has_value() != tight.has_value() || loose.has_value() != exact.has_value()) return std::nullopt;
    if (!exact) continue;
    if (*exact < 10 * kGraze || std::fabs(*exact - q.maxDistance) < 10 * kGraze) return std::nullopt;
    if (*exact > q.maxDistance) continue;
    if ((q.mask & (1u << s.layer)) == 0) continue;
    const bool triggers = q.triggers == QueryTriggerInteraction::UseGlobal
                              ? hitTriggers
                              : q.triggers == QueryTriggerInteraction::Collide;
    if (s.trigger && !triggers) continue;
    if (s.type == ShapeType::Mesh && !backfaces && !FacesQuad(s, q.ray)) continue;
    hits.push_back({s.id, *exact});
  }
  std::sort(hits.begin(), hits.end(),
            [](const Expected& a, const Expected& b) { return a.distance < b.distance; });
  for (size_t i = 1; i < hits.size(); ++i) {
    if (hits[i].distance - hits[i - 1].distance < 10 * kGraze) return std::nullopt;
  }
  return hits;
}

glm::dquat RandomRotation(std::mt19937& rng) {
  std::normal_distribution<double> n;
  return glm::normalize(glm::dquat(n(rng), n(rng), n(rng), n(rng)));
}

// A field of about 800 colliders in a 30 m cube: a third on kinematic bodies
// (two children each), the rest static; layers 0, 2 (left out by default),
// 8 and 9; one in ten a trigger.
struct RandomField {
  PhysicsScene scene;
  std::vector<Shape> shapes;

  explicit RandomField(uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> at(-15, 15), size(0.2, 3), unit(0, 1);
    const int layers[] = {0, 0, 2, 8, 9};
    for (int i = 0; i < 300; ++i) {
      const bool onBody = i % 3 == 0;
      BodyId body;
      glm::dvec3 frameAt(0);
      glm::dquat frameRot(1, 0, 0, 0);
      if (onBody) {
        frameAt = {at(rng), at(rng), at(rng)};
        frameRot = RandomRotation(rng);
        body = scene.CreateBody(
            {.type = BodyType::Kinematic, .position = Vector3(frameAt), .rotation = Quaternion(frameRot)});
      }
      for (int k = 0; k < (onBody ? 2 : 3); ++k) {
        Shape s;
        const int kind = static_cast<int>(unit(rng) * 4);
        s.type = kind == 0   ? ShapeType::Box
                 : kind == 1 ? ShapeType::Sphere
                 : kind == 2 ? ShapeType::Capsule
                             : ShapeType::Mesh;
        if (onBody && s.type == ShapeType::Mesh) s.type = ShapeType::Box;  // a body's mesh is a hull
        glm::dvec3 local = onBody ? glm::dvec3(k * 3.0 - 1.5, 0, 0) : glm::dvec3(at(rng), at(rng), at(rng));
        const glm::dquat localRot = RandomRotation(rng);
        ColliderDef def{.shape = s.type};
        def.layer = s.layer = layers[static_cast<int>(unit(rng) * 5)];
        def.isTrigger = s.trigger = unit(rng) < 0.1;
        def.body = body;
        def.position = Vector3(local);
        def.rotation = Quaternion(localRot);
        s.center = frameAt + frameRot * local;
        s.rotation = frameRot * localRot;
        switch (s.type) {
          case ShapeType::Box:
            s.half = glm::dvec3(glm::vec3(size(rng), size(rng), size(rng))) * 0.5;
            def.size = Vector3(s.half * 2.0);
            s.half = glm::dvec3(def.size) * 0.5;
            break;
          case ShapeType::Sphere:
            def.radius = static_cast<float>(size(rng) * 0.5);
            s.radius = def.radius;
            break;
          case ShapeType::Capsule:
            def.radius = static_cast<float>(size(rng) * 0.3);
            def.height = static_cast<float>(2 * def.radius + size(rng));
            def.direction = static_cast<int>(unit(rng) * 3);
            s.radius = def.radius;
            s.halfSegment = (static_cast<double>(def.height) - 2 * s.radius) * 0.5;
            s.axis = def.direction;
            break;
          case ShapeType::Mesh: {
            const double w = size(rng) * 0.5, h = size(rng) * 0.5;
            def.vertices = {{float(-w), float(-h), 0},
                            {float(-w), float(h), 0},
                            {float(w), float(h), 0},
                            {float(w), float(-h), 0}};
            def.indices = {0, 1, 2, 0, 2, 3};
            for (int c = 0; c < 4; ++c) s.corners[c] = s.center + s.rotation * glm::dvec3(def.vertices[c]);
            break;
          }
        }
        s.center = glm::dvec3(glm::vec3(s.center));
        s.id = scene.CreateCollider(def);
        shapes.push_back(s);
      }
    }
  }
};

TEST(RaycastExact, SingleAndAllHitsMatchTheAnalyticAnswerOnARandomField) {
  for (const uint32_t seed : {1u, 2u}) {
    RandomField field(seed);
    std::mt19937 rng(seed * 7919);
    std::uniform_real_distribution<double> at(-18, 18), unit(0, 1);
    std::normal_distribution<double> n;
    const uint32_t masks[] = {kAllLayers, kDefaultRaycastLayers, 1u << 8, (1u << 8) | (1u << 9) | 1u};
    const QueryTriggerInteraction triggerModes[] = {QueryTriggerInteraction::UseGlobal,
                                                    QueryTriggerInteraction::Ignore,
                                                    QueryTriggerInteraction::Collide};
    int checked = 0, hits = 0, skipped = 0;
    for (int i = 0; i < 3000; ++i) {
      Query q;
      const glm::dvec3 dir = glm::normalize(glm::dvec3(n(rng), n(rng), n(rng)));
      q.direction = Vector3(dir * (0.5 + 3 * unit(rng)));
      q.ray = {glm::dvec3(glm::vec3(at(rng), at(rng), at(rng))), glm::dvec3(Normalized(q.direction))};
      q.maxDistance = unit(rng) < 0.3 ? static_cast<float>(5 + 30 * unit(rng)) : kInfinity;
      q.mask = masks[i % 4];
      q.triggers = triggerModes[(i / 4) % 3];
      field.scene.queriesHitBackfaces = (i / 12) % 2 == 1;
      field.scene.queriesHitTriggers = (i / 24) % 2 == 1;
      const auto expected =
          Exact(field.shapes, q, field.scene.queriesHitBackfaces, field.scene.queriesHitTriggers);
      if (!expected) {
        ++skipped;
        continue;
      }
      ++checked;
      hits += expected->empty() ? 0 : 1;
      const Vector3 origin(q.ray.first);
      const auto all = field.scene.RaycastAll(origin, q.direction, q.maxDistance, q.mask, q.triggers);
      const auto single = field.scene.Raycast(origin, q.direction, q.maxDistance, q.mask, q.triggers);
      ASSERT_EQ(all.size(), expected->size()) << "seed " << seed << " ray " << i;
      for (size_t k = 0; k < all.size(); ++k) {
        const double distance = (*expected)[k].distance;
        // Float rounding over rays tens of metres long.
        const double tolerance = 1e-3 + 1e-4 * distance;
        EXPECT_EQ(all[k].collider, (*expected)[k].id) << "seed " << seed << " ray " << i << " hit " << k;
        EXPECT_NEAR(all[k].distance, distance, tolerance) << "seed " << seed << " ray " << i;
        const glm::dvec3 point = q.ray.first + q.ray.second * distance;
        EXPECT_LT(glm::length(glm::dvec3(all[k].point) - point), 2 * tolerance)
            << "seed " << seed << " ray " << i;
        EXPECT_LT(glm::dot(glm::dvec3(all[k].normal), q.ray.second), 0) << "the normal faces the ray";
      }
      ASSERT_EQ(single.has_value(), !expected->empty()) << "seed " << seed << " ray " << i;
      if (single) {
        EXPECT_EQ(single->collider, expected->front().id) << "seed " << seed << " ray " << i;
        EXPECT_NEAR(single->distance, expected->front().distance, 1e-3 + 1e-4 * expected->front().distance)
            << "seed " << seed << " ray " << i;
      }
    }
    EXPECT_GT(checked, 2800) << "few rays graze a shape";
    EXPECT_GT(hits, 600) << "the field is dense enough to matter";
    std::printf("seed %u: %d rays checked, %d hit, %d skipped\n", seed, checked, hits, skipped);
    EXPECT_LT(skipped, 150);
  }
}

}  // namespace
}  // namespace engine
