/*
 * Draws a random birth position and direction for a particle from a `ShapeModule`. `Sample` picks
 * a point in the shape's own frame, then scales, rotates and moves it into the object's frame.
 * Mesh shapes go through `SampleMesh`, which calls `PickTriangle` for edges and faces. The sampler
 * keeps a table of running triangle areas in `_areas`, valid for the mesh in `_mesh` at
 * `_version`, so `SampleMesh` must check for a changed mesh before `PickTriangle` reads it.
 */
#include "engine/particles/particle_shape.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vector3 RandomDirection(Rng& rng) {
  // Uniform on the sphere: uniform height and angle.
  const float z = rng.Range(-1.0f, 1.0f);
  const float a = rng.Range(0.0f, 2.0f * kPi);
  // The clamp stops rounding from handing `sqrt` a negative number when z is near 1 or -1.
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// Fraction of the radius, uniform over the emitting shell of a ball
// (power 3) or a disc (power 2).
float RadiusFraction(float thickness, float power, Rng& rng) {
  // Area grows with the square of the radius and volume with its cube, so the draw is made on that
  // power and the root taken. For a disc of thickness 0.5, `inner` is 0.25; a draw of 0.5 gives
  // 0.625, whose root is about 0.79.
  const float inner = std::pow(Clamp01(1.0f - thickness), power);
  return std::pow(LerpUnclamped(inner, 1.0f, rng.Value()), 1.0f / power);
}

bool Valid(const std::vector<uint32_t>& tris, size_t i, size_t n) {
  return tris[i] < n && tris[i + 1] < n && tris[i + 2] < n;
}

}  // namespace

ShapePoint ShapeSampler::Sample(const ShapeModule& shape, Rng& rng) {
  if (!shape.enabled) return {};
  ShapePoint p;
  switch (shape.shapeType) {
    case ParticleSystemShapeType::Sphere:
    case ParticleSystemShapeType::Hemisphere: {
      p.direction = RandomDirection(rng);
      // Mirroring the lower half upwards keeps the directions uniform without redrawing.
      if (shape.shapeType == ParticleSystemShapeType::Hemisphere) p.direction.z = std::fabs(p.direction.z);
      p.position = p.direction * (shape.radius * RadiusFraction(shape.radiusThickness, 3, rng));
      break;
    }
    case ParticleSystemShapeType::Cone:
    case ParticleSystemShapeType::Circle: {
      const float a = rng.Range(0.0f, 2.0f * kPi);
      const float r = RadiusFraction(shape.radiusThickness, 2, rng);
      const Vector3 out{std::cos(a), std::sin(a), 0};
      p.position = out * (r * shape.radius);
      if (shape.shapeType == ParticleSystemShapeType::Circle) {
        p.direction = out;
      } else {
        // The tilt grows with the distance from the centre: at half the radius, an angle of 25
        // gives 12.5 degrees.
        const float tilt = Clamp(shape.angle, 0.0f, 90.0f) * kDeg2Rad * r;
        p.direction = out * std::sin(tilt) + Vector3{0, 0, std::cos(tilt)};
      }
      break;
    }
    case ParticleSystemShapeType::Box:
      p.position = {rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f)};
      break;
    case ParticleSystemShapeType::Mesh:
      p = SampleMesh(shape, rng);
      break;
  }
  const Quaternion rotation = Euler(shape.rotation);
  // Scale applies along the shape's own axes, before rotation. The direction below is rotated but
  // not scaled.
  p.position = shape.position + rotation * (p.position * shape.scale);
  p.direction = Normalized(rotation * p.direction);
  if (p.direction == Vector3{0, 0, 0}) p.direction = rotation * Vectors::forward;
  return p;
}

int ShapeSampler::PickTriangle(const Mesh& mesh, Rng& rng) {
  const std::vector<Vector3>& v = mesh.vertices();
  const std::vector<uint32_t>& tris = mesh.triangles();
  if (_version != mesh.version()) {
    _areas.clear();
    float sum = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      // A triangle naming a missing vertex never draws, so it never emits.
      if (Valid(tris, i, v.size())) {
        sum += 0.5f * glm::length(glm::cross(v[tris[i + 1]] - v[tris[i]], v[tris[i + 2]] - v[tris[i]]));
      }
      // An entry is added even for a skipped triangle, so table index and triangle number stay
      // equal. Areas 2, skipped, 3 give 2, 2, 5; a pick of 2 passes both 2s and finds triangle 2.
      _areas.push_back(sum);
    }
    _version = mesh.version();
  }
  if (_areas.empty() || _areas.back() <= 0) return -1;
  const float pick = rng.Range(0.0f, _areas.back());
  const auto it = std::upper_bound(_areas.begin(), _areas.end(), pick);
  // A pick equal to the total makes `upper_bound` return the end, so the index is held to the last
  // entry.
  const size_t index = std::min(static_cast<size_t>(it - _areas.begin()), _areas.size() - 1);
  return static_cast<int>(index);
}

ShapePoint ShapeSampler::SampleMesh(const ShapeModule& shape, Rng& rng) {
  const Mesh* mesh = shape.mesh.get();
  if (mesh == nullptr || mesh->vertices().empty()) return {};
  // An expired `_mesh` locks to null and so counts as changed. The version is reset because
  // `PickTriangle` compares versions only, and two meshes may share a number.
  if (_mesh.lock() != shape.mesh) {
    _mesh = shape.mesh;
    _version = 0;
  }
  const std::vector<Vector3>& v = mesh->vertices();
  const std::vector<Vector3>& n = mesh->normals();
  const auto normal = [&](uint32_t i, Vector3 fallback) { return i < n.size() ? n[i] : fallback; };
  ShapePoint p;
  if (shape.meshShapeType == ParticleSystemMeshShapeType::Vertex) {
    const uint32_t i = static_cast<uint32_t>(rng.Range(0, static_cast<int>(v.size())));
    p.position = v[i];
    // Without a normal, the particle heads away from the mesh's origin through the vertex.
    p.direction = normal(i, Normalized(v[i]));
    return p;
  }
  const int t = PickTriangle(*mesh, rng);
  if (t < 0) return {};
  const std::vector<uint32_t>& tris = mesh->triangles();
  uint32_t ids[3] = {tris[3 * t], tris[3 * t + 1], tris[3 * t + 2]};
  float w[3] = {0, 0, 0};
  if (shape.meshShapeType == ParticleSystemMeshShapeType::Edge) {
    const int edge = rng.Range(0, 3);
    const float s = rng.Value();
    // Edge 2 wraps round to join corners 2 and 0.
    w[edge] = 1 - s;
    w[(edge + 1) % 3] = s;
  } else {
    // Uniform over the triangle.
    const float r1 = std::sqrt(rng.Value());
    const float r2 = rng.Value();
    // The weights add up to 1. Draws of 0.25 and 0.5 give r1 = 0.5 and weights 0.5, 0.25, 0.25;
    // without the root, points would crowd towards corner 0.
    w[0] = 1 - r1;
    w[1] = r1 * (1 - r2);
    w[2] = r1 * r2;
  }
  // Clockwise front faces in a left-handed frame: this cross points out of the front.
  const Vector3 face = Normalized(glm::cross(v[ids[1]] - v[ids[0]], v[ids[2]] - v[ids[0]]));
  Vector3 blended{0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    p.position += v[ids[k]] * w[k];
    blended += normal(ids[k], face) * w[k];
  }
  // Opposing vertex normals can cancel out, leaving no usable direction, so the face normal takes
  // over.
  p.direction = glm::length(blended) > kEpsilon ? Normalized(blended) : face;
  return p;
}

}  // namespace engine
