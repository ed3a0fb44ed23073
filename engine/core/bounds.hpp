#pragma once
/// `Bounds`: an axis-aligned box given by its centre and half size.

#include "engine/core/math.hpp"

namespace engine {

struct Bounds {
  Vector3 center{0, 0, 0};
  /// Half the size along each axis; never negative.
  Vector3 extents{0, 0, 0};

  [[nodiscard]] static Bounds FromMinMax(Vector3 min, Vector3 max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  [[nodiscard]] Vector3 min() const { return center - extents; }
  [[nodiscard]] Vector3 max() const { return center + extents; }
  [[nodiscard]] Vector3 size() const { return extents * 2.0f; }
  /// True when `point` lies inside or on the box.
  [[nodiscard]] bool Contains(Vector3 point) const {
    const Vector3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
