/*
 * Holds the CPU arrays of a mesh and raises a version number whenever one is replaced or cleared,
 * so a stale GPU copy can be told from a current one. Bounds follow the positions, while normals
 * change only when set or recalculated.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>

namespace engine {

Mesh::~Mesh() { detail::ReleaseGpuMesh(_gpu); }

// The GPU resource and version are left out: the copy starts at version 1 with its own resource,
// so each destructor releases only its own.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      _vertices(other._vertices),
      _normals(other._normals),
      _uv(other._uv),
      _colors(other._colors),
      _triangles(other._triangles),
      _bounds(other._bounds) {}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  _vertices = std::move(vertices);
  RecalculateBounds();
  ++_version;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  _normals = std::move(normals);
  ++_version;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
  _uv = std::move(uv);
  ++_version;
}

void Mesh::SetColors(std::vector<Color> colors) {
  _colors = std::move(colors);
  ++_version;
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
  _triangles = std::move(triangles);
  // Drops an incomplete last triangle: 7 indices become 6.
  _triangles.resize(_triangles.size() / 3 * 3);
  ++_version;
}

void Mesh::Clear() {
  _vertices.clear();
  _normals.clear();
  _uv.clear();
  _colors.clear();
  _triangles.clear();
  _bounds = {};
  ++_version;
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> normals(_vertices.size(), Vector3{0, 0, 0});
  const size_t n = _vertices.size();
  for (size_t i = 0; i + 2 < _triangles.size(); i += 3) {
    const uint32_t a = _triangles[i], b = _triangles[i + 1], c = _triangles[i + 2];
    if (a >= n || b >= n || c >= n) continue;
    // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out.
    const Vector3 face = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
    // The cross product's length is twice the triangle's area, so larger faces weigh more in the
    // sum.
    normals[a] += face, normals[b] += face, normals[c] += face;
  }
  for (Vector3& v : normals) v = Normalized(v);
  SetNormals(std::move(normals));
}

void Mesh::RecalculateBounds() {
  if (_vertices.empty()) {
    _bounds = {};
    return;
  }
  Vector3 lo = _vertices.front();
  Vector3 hi = _vertices.front();
  for (const Vector3& v : _vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Centre and half size: x from 1 to 5 gives 3 and 2.
  _bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
