/*
 * Tolerance comparison, 2D rotation and vector angles; `LocalAngle` converts the result of
 * `LocalAngleRad` to degrees.
 */
#include "toolkit/core/extensions_vector.hpp"

#include <cmath>

namespace Oskavel::Tools::Extensions {

bool Extensions_Vector2::Approximate(engine::Vector2 a, engine::Vector2 b, float epsilon) {
  return glm::length(a - b) <= epsilon;
}

engine::Vector2 Extensions_Vector2::Rotate(engine::Vector2 v, float angle) {
  const float a = angle * engine::kDeg2Rad;
  const float c = std::cos(a);
  const float s = std::sin(a);
  // For (1, 0) and 90 degrees, c is about 0 and s is 1, giving about (0, 1).
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float Extensions_Vector2::LocalAngleRad(engine::Vector2 v) {
  const float a = engine::Atan2(v.y, v.x);
  // atan2 gives -pi for a negative x below a zero y (-0); the range is open there.
  return a <= -engine::kPi ? engine::kPi : a;
}

float Extensions_Vector2::LocalAngle(engine::Vector2 v) {
  const float a = LocalAngleRad(v) * engine::kRad2Deg;
  // Rounding in the conversion may land just above 180, so the cap keeps the upper end exact.
  return a > 180.0f ? 180.0f : a;
}

bool Extensions_Vector3::Approximate(engine::Vector3 a, engine::Vector3 b, float epsilon) {
  return glm::length(a - b) <= epsilon;
}

}  // namespace Oskavel::Tools::Extensions
