#pragma once
/// `Mesh`: triangles with positions, normals, texture coordinates and vertex
/// colours, built in memory, by the primitive builders or from glTF.
/// Triangles wind clockwise when seen from their front, as in every
/// left-handed engine; the back faces are not drawn. Arrays other than the
/// positions may be empty (normals then read (0, 0, 0), uvs (0, 0), colours
/// white). A change reaches the GPU at the next draw. Meshes are shared
/// assets held by `std::shared_ptr`.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/bounds.hpp"
#include "engine/core/math.hpp"
#include "engine/render/gpu_resource.hpp"

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  std::string name;

  [[nodiscard]] const std::vector<Vector3>& vertices() const { return _vertices; }
  [[nodiscard]] const std::vector<Vector3>& normals() const { return _normals; }
  [[nodiscard]] const std::vector<Vector2>& uv() const { return _uv; }
  [[nodiscard]] const std::vector<Color>& colors() const { return _colors; }
  /// Three vertex indices per triangle.
  [[nodiscard]] const std::vector<uint32_t>& triangles() const { return _triangles; }
  [[nodiscard]] int vertexCount() const { return static_cast<int>(_vertices.size()); }
  [[nodiscard]] const Bounds& bounds() const { return _bounds; }

  /// Setting the positions recomputes the bounds.
  void SetVertices(std::vector<Vector3> vertices);
  void SetNormals(std::vector<Vector3> normals);
  void SetUVs(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> colors);
  /// Indices at or past the vertex count are dropped with their triangle when
  /// drawn, never read.
  void SetTriangles(std::vector<uint32_t> triangles);
  /// Removes every array.
  void Clear();
  /// Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  void RecalculateBounds();

  [[nodiscard]] uint64_t version() const { return _version; }
  detail::GpuResource& gpu() const { return _gpu; }

 private:
  std::vector<Vector3> _vertices;
  std::vector<Vector3> _normals;
  std::vector<Vector2> _uv;
  std::vector<Color> _colors;
  std::vector<uint32_t> _triangles;
  Bounds _bounds;
  uint64_t _version = 1;
  mutable detail::GpuResource _gpu;
};

}  // namespace engine
