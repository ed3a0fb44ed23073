#pragma once
/// `ShapeSampler`: draws birth points from a `ShapeModule` (see
/// particle_modules.hpp for what each shape does). Each particle system
/// owns one; it keeps the triangle areas of the last mesh it sampled and
/// rebuilds them when the mesh or its contents change.

#include <memory>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/particles/particle_modules.hpp"

namespace engine {

struct ShapePoint {
  /// In the object's frame (the shape's position, rotation and scale applied).
  Vector3 position{0, 0, 0};
  /// Unit direction in the object's frame.
  Vector3 direction{0, 0, 1};
};

class ShapeSampler {
 public:
  [[nodiscard]] ShapePoint Sample(const ShapeModule& shape, Rng& rng);

 private:
  [[nodiscard]] ShapePoint SampleMesh(const ShapeModule& shape, Rng& rng);
  // Index of a triangle, each as likely as its area; -1 when there are none.
  [[nodiscard]] int PickTriangle(const Mesh& mesh, Rng& rng);

  std::weak_ptr<Mesh> _mesh;
  uint64_t _version = 0;
  // Running sum of the triangle areas, one entry per triangle.
  std::vector<float> _areas;
};

}  // namespace engine
