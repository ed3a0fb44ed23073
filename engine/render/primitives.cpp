/*
 * Generates the basic shapes as meshes. Each creator fills a Builder with vertices and indices,
 * using quads, grids, discs or bodies of revolution, and Build then corrects the winding and moves
 * the arrays into a new Mesh. PrimitiveMesh keeps one default-sized copy of each shape for all
 * callers.
 */
#include "engine/render/primitives.hpp"

#include <array>
#include <cmath>

namespace engine {
namespace {

struct Builder {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<uint32_t> triangles;

  uint32_t Add(Vector3 p, Vector3 n, Vector2 t) {
    positions.push_back(p);
    normals.push_back(n);
    uv.push_back(t);
    return static_cast<uint32_t>(positions.size() - 1);
  }

  // A quad seen from outside: `right` and `up` are half extents as the viewer
  // facing the front sees them; corners go clockwise.
  void AddQuad(Vector3 center, Vector3 right, Vector3 up, Vector3 normal) {
    const uint32_t bl = Add(center - right - up, normal, {0, 0});
    const uint32_t tl = Add(center - right + up, normal, {0, 1});
    const uint32_t tr = Add(center + right + up, normal, {1, 1});
    const uint32_t br = Add(center + right - up, normal, {1, 0});
    triangles.insert(triangles.end(), {bl, tl, tr, bl, tr, br});
  }

  // Rings of (radius, y, normal.y-ish) around Y, joined into a band.
  void AddGrid(int columns, int rows, uint32_t first) {
    // Expects (rows + 1) rows of (columns + 1) vertices stored one after another from `first`.
    // With 4 columns, cell (r 1, c 2) has a = first + 7, b = first + 8, and d = first + 12 in the
    // next row.
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const uint32_t a = first + static_cast<uint32_t>(r * (columns + 1) + c);
        const uint32_t b = a + 1;
        const uint32_t d = a + static_cast<uint32_t>(columns + 1);
        const uint32_t e = d + 1;
        triangles.insert(triangles.end(), {a, b, e, a, e, d});
      }
    }
  }

  // Makes every triangle wind clockwise seen from the side its vertex normals
  // point to, so the generators need not track winding by hand.
  void FixWinding() {
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
      const Vector3& a = positions[triangles[i]];
      const Vector3& b = positions[triangles[i + 1]];
      const Vector3& c = positions[triangles[i + 2]];
      const Vector3 n = normals[triangles[i]] + normals[triangles[i + 1]] + normals[triangles[i + 2]];
      // Only a strictly negative dot swaps, so triangles with no area, such as those where a ring
      // shrinks to a point, stay as they are.
      if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(triangles[i + 1], triangles[i + 2]);
    }
  }

  std::shared_ptr<Mesh> Build(const char* name) {
    // Has to run before the moves below, as it reads positions and normals. The moves empty the
    // builder, so it serves for one mesh.
    FixWinding();
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

// A round body about Y: `profile(t)` gives (ring radius, y, normal) for t in
// [0, 1] from top to bottom.
template <class Profile>
void AddRevolution(Builder& b, int slices, int rings, Profile profile) {
  // Remembered so that a body can be added after other geometry. Both slices and rings must be at
  // least 1, since each is a divisor.
  const uint32_t first = static_cast<uint32_t>(b.positions.size());
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rings);
    const auto [radius, y, ny, nr] = profile(t);
    // Runs to slices inclusive: the last column repeats the first one's position but has u = 1
    // instead of 0, so the texture does not run backwards across the seam.
    for (int s = 0; s <= slices; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(slices);
      const float phi = u * 2.0f * kPi;
      const Vector3 dir{std::cos(phi), 0, std::sin(phi)};
      b.Add(Vector3{dir.x * radius, y, dir.z * radius}, Normalized(Vector3{dir.x * nr, ny, dir.z * nr}),
            {u, 1.0f - t});
    }
  }
  b.AddGrid(slices, rings, first);
}

// A fan around a centre vertex. The sign of `ny` decides which side is visible, because FixWinding
// follows the normals.
void AddDisc(Builder& b, float radius, float y, float ny, int slices) {
  const uint32_t center = b.Add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
  for (int s = 0; s <= slices; ++s) {
    const float phi = static_cast<float>(s) / static_cast<float>(slices) * 2.0f * kPi;
    const float c = std::cos(phi), sn = std::sin(phi);
    b.Add({c * radius, y, sn * radius}, {0, ny, 0}, {0.5f + c * 0.5f, 0.5f + sn * 0.5f});
  }
  for (int s = 0; s < slices; ++s) {
    // The rim has slices + 1 vertices right after the centre. With 4 slices and centre 0 they are
    // 1 to 5, and the last triangle is (0, 4, 5).
    b.triangles.insert(b.triangles.end(), {center, center + 1 + s, center + 2 + s});
  }
}

// One ring of a profile: its radius and height, then the normal's vertical and outward parts.
struct RingPoint {
  float radius, y, ny, nr;
};

}  // namespace

std::shared_ptr<Mesh> CreateBoxMesh(Vector3 size) {
  Builder b;
  const Vector3 h = size * 0.5f;
  // Every face gets its own four vertices, 24 in all, so normals stay flat at the edges. `right`
  // flips sign between opposite sides because the viewer stands on the other side.
  b.AddQuad({0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
  b.AddQuad({0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
  b.AddQuad({h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {1, 0, 0});
  b.AddQuad({-h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {-1, 0, 0});
  b.AddQuad({0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, 1, 0});
  b.AddQuad({0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, {0, -1, 0});
  return b.Build("Cube");
}

std::shared_ptr<Mesh> CreateSphereMesh(float radius, int slices, int stacks) {
  Builder b;
  AddRevolution(b, slices, stacks, [&](float t) {
    // Theta goes from the top pole (0) to the bottom one (pi); sine gives the ring radius and
    // cosine the height, and the same pair is the unit normal.
    const float theta = t * kPi;
    return RingPoint{std::sin(theta) * radius, std::cos(theta) * radius, std::cos(theta), std::sin(theta)};
  });
  return b.Build("Sphere");
}

std::shared_ptr<Mesh> CreateCylinderMesh(float radius, float height, int slices) {
  Builder b;
  const float h = height * 0.5f;
  AddRevolution(b, slices, 1, [&](float t) { return RingPoint{radius, h - t * height, 0, 1}; });
  // The caps add their own rim vertices instead of reusing the side's, as their normals point up
  // or down while the side's point outward.
  AddDisc(b, radius, h, 1, slices);
  AddDisc(b, radius, -h, -1, slices);
  return b.Build("Cylinder");
}

std::shared_ptr<Mesh> CreateCapsuleMesh(float radius, float height, int slices, int stacks) {
  Builder b;
  // Half the length of the straight part. Height 2 and radius 0.5 give 0.5; a height below twice
  // the radius is clamped to 0 and yields a sphere.
  const float half = std::fmax(height * 0.5f - radius, 0.0f);
  const int halfStacks = std::max(stacks / 2, 1);
  // Top hemisphere, then the bottom one; the band between them closes the body.
  AddRevolution(b, slices, halfStacks * 2 + 1, [&](float t) {
    // Recovers the whole ring number from t; rounding matters because the float product may fall
    // just under it.
    const int ring = static_cast<int>(std::lround(t * static_cast<float>(halfStacks * 2 + 1)));
    const bool top = ring <= halfStacks;
    // The equator is used twice. With 8 stacks, rings 4 and 5 both get k = 4 and theta = 90
    // degrees, one at +half and one at -half, which forms the straight side.
    const int k = top ? ring : ring - 1;
    const float theta = static_cast<float>(k) / static_cast<float>(halfStacks * 2) * kPi;
    const float y = std::cos(theta) * radius + (top ? half : -half);
    return RingPoint{std::sin(theta) * radius, y, std::cos(theta), std::sin(theta)};
  });
  return b.Build("Capsule");
}

std::shared_ptr<Mesh> CreateQuadMesh(Vector2 size) {
  Builder b;
  b.AddQuad({0, 0, 0}, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0}, {0, 0, -1});
  return b.Build("Quad");
}

std::shared_ptr<Mesh> CreatePlaneMesh(Vector2 size, int cells) {
  Builder b;
  // At least one cell, which also keeps the divisions below from dividing by 0. 10 cells give 121
  // vertices and 200 triangles.
  cells = std::max(cells, 1);
  for (int r = 0; r <= cells; ++r) {
    for (int c = 0; c <= cells; ++c) {
      const float u = static_cast<float>(c) / static_cast<float>(cells);
      const float v = static_cast<float>(r) / static_cast<float>(cells);
      b.Add({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
    }
  }
  b.AddGrid(cells, cells, 0);
  return b.Build("Plane");
}

const std::shared_ptr<Mesh>& PrimitiveMesh(PrimitiveType type) {
  // Built on the first call and indexed by the enum's value, so this order must match
  // PrimitiveType. The meshes are shared: a change to one shows for everyone using it.
  static const std::array<std::shared_ptr<Mesh>, 6> meshes = {CreateSphereMesh(),   CreateCapsuleMesh(),
                                                              CreateCylinderMesh(), CreateBoxMesh(),
                                                              CreatePlaneMesh(),    CreateQuadMesh()};
  return meshes[static_cast<size_t>(type)];
}

}  // namespace engine
