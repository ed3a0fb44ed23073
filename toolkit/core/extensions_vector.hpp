#pragma once
/// `Extensions_Vector2` and `Extensions_Vector3`. Angles are in degrees unless
/// the name ends in `Rad`.

#include "engine/core/math.hpp"

namespace Oskavel::Tools::Extensions {

class Extensions_Vector2 {
 public:
  /// Distance between the points <= `epsilon`.
  [[nodiscard]] static bool Approximate(engine::Vector2 a, engine::Vector2 b, float epsilon);
  /// `v` rotated counter-clockwise by `angle`.
  [[nodiscard]] static engine::Vector2 Rotate(engine::Vector2 v, float angle);
  /// atan2(y, x) in (-180, 180]: -180 reads as 180; 0 for the zero vector.
  [[nodiscard]] static float LocalAngle(engine::Vector2 v);
  /// The same in radians, in (-pi, pi].
  [[nodiscard]] static float LocalAngleRad(engine::Vector2 v);
};

class Extensions_Vector3 {
 public:
  [[nodiscard]] static bool Approximate(engine::Vector3 a, engine::Vector3 b, float epsilon);
  [[nodiscard]] static engine::Vector2 xy(engine::Vector3 v) { return {v.x, v.y}; }
  [[nodiscard]] static engine::Vector2 xz(engine::Vector3 v) { return {v.x, v.z}; }
  /// Copies of `v` with those components replaced.
  [[nodiscard]] static engine::Vector3 xy(engine::Vector3 v, float x, float y) { return {x, y, v.z}; }
  [[nodiscard]] static engine::Vector3 xz(engine::Vector3 v, float x, float z) { return {x, v.y, z}; }
  [[nodiscard]] static engine::Vector3 xyz(engine::Vector3 /*v*/, float x, float y, float z) {
    return {x, y, z};
  }
};

}  // namespace Oskavel::Tools::Extensions
