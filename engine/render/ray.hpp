#pragma once
/// `Ray`: a half line from `origin` along `direction` (unit length when made
/// by a camera).

#include "engine/core/math.hpp"

namespace engine {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 0};
  [[nodiscard]] Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
